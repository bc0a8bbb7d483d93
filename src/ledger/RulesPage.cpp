/*
 * Shows the rules document in a rich text editor and carries it as RTF between the editor and the
 * QZOperateRule table. Loading replaces the whole content, and saving copies the whole content
 * back, so both first select all the text. The save is reported as done once a row has been
 * changed and the commit has succeeded. Esc pressed in the editor closes the main window.
 */
#include "ledger/RulesPage.h"

#include "platform/db/Transaction.h"
#include "platform/richtext/RichTextEdit.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Globals.h"
#include "platform/ui/KeyCode.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TabOrder.h"
#include "platform/ui/Units.h"

#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

RulesPage::RulesPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"tabpage_4"_s);

    rte_operaterule = new rt::RichTextEdit(this);
    rte_operaterule->setObjectName(u"rte_operaterule"_s);
    rte_operaterule->setDefaultFont(rt::makeFont(u"宋体"_s, 11));
    rte_operaterule->setWordWrap(true);
    rte_operaterule->setVScrollBar(true);
    rte_operaterule->setToolBarShown(true);
    rte_operaterule->setTabBarShown(true);
    rte_operaterule->setPopMenuShown(true);
    rt::setUnitGeometry(rte_operaterule, 0, 92, 2459, 2308);

    cb_saverule = new QPushButton(u"保 存"_s, this);
    cb_saverule->setObjectName(u"cb_saverule"_s);
    cb_saverule->setFont(rt::makeFont(u"宋体"_s, 10));
    rt::setUnitGeometry(cb_saverule, 1934, 0, 302, 88);

    rt::stackInCreationOrder({rte_operaterule, cb_saverule});
    rt::setTabOrders(this, {{rte_operaterule, 30}, {cb_saverule, 70}});

    connect(cb_saverule, &QPushButton::clicked, this, &RulesPage::cb_saverule_clicked);
    connect(rte_operaterule, &rt::RichTextEdit::key, this, &RulesPage::rte_operaterule_key);
}

void RulesPage::loadRules()
{
    QString stroperaterule;
    QVariantList row;
    // The statement has no WHERE clause because the table keeps a single row; without a connection
    // or a row the text stays empty.
    if (dz::sqlca &&
        dz::sqlca->selectInto(u"SELECT OperateRule FROM QZOperateRule"_s, {}, row) == 0)
        stroperaterule = row.value(0).toString();
    // Redrawing is off while the old text is removed and the new one pasted, so the steps in
    // between are not painted. It must be switched on again at the end, or the editor would stay
    // unpainted.
    rte_operaterule->SetRedraw(false);
    // Clear removes the selection, so everything is selected first; otherwise the pasted document
    // would join the old one.
    rte_operaterule->SelectTextAll();
    rte_operaterule->Clear();
    rte_operaterule->PasteRTF(stroperaterule);
    rte_operaterule->SetRedraw(true);
}

void RulesPage::cb_saverule_clicked()
{
    rt::Transaction &sqlca = *dz::sqlca;
    // CopyRTF takes the selected part, so without this step just a fragment could overwrite the
    // stored document.
    rte_operaterule->SelectTextAll();
    const QString stroperaterule = rte_operaterule->CopyRTF();
    sqlca.execute(u"UPDATE QZOperateRule SET OperateRule = ?"_s, {stroperaterule});
    // a table that has lost its one row stores nothing: that is no success
    if (sqlca.SQLCode == 0 && sqlca.SQLNRows > 0) {
        if (sqlca.commit() == 0) {
            rt::MessageBox(u"提示"_s, u"---保存成功!"_s);
            return;
        }
        // the update is still pending: the next commit, the one at exit included,
        // must not store what was reported as not saved
        sqlca.rollback();
    }
    rt::MessageBox(u"提示"_s, u"---保存失败!"_s);
}

void RulesPage::rte_operaterule_key(int key, Qt::KeyboardModifiers keyflags)
{
    Q_UNUSED(keyflags);
    // The pointer is tested because the main window may not be set.
    if (key == rt::KeyEscape && dz::w_rurezad_main)
        dz::w_rurezad_main->close();
}
