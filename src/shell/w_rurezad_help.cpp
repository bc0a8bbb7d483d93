/*
 * Shows a rich text document in a viewer that fills the window. The constructor only builds and
 * colours the viewer; onOpen has to run afterwards to load the text. A key pressed in the viewer
 * arrives at rte_help_key, where Esc closes the main window.
 */
#include "shell/w_rurezad_help.h"

#include "platform/richtext/RichTextEdit.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Globals.h"
#include "platform/ui/KeyCode.h"
#include "platform/ui/Units.h"
#include "platform/ui/Window.h"
#include "shell/Picture.h"

using namespace Qt::Literals::StringLiterals;

namespace {
// the system colour of an inactive window border
const QColor kInactiveBorder(212, 208, 200);
} // namespace

w_rurezad_help::w_rurezad_help(QWidget *parent)
    : QWidget(parent, rt::WindowWithoutMaximizeBox)
{
    setObjectName(u"w_rurezad_help"_s);
    setWindowTitle(u"青鸾股票助手帮助手册"_s);
    setWindowIcon(loadIcon(u"RURezad.ico"_s));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kInactiveBorder);
    setPalette(pal);
    // Without this a child widget would not be sure to paint the palette's window colour.
    setAutoFillBackground(true);
    rt::centreOnScreen(this, 2752, 2644);

    rte_help = new rt::RichTextEdit(this);
    rte_help->setObjectName(u"rte_help"_s);
    rte_help->setDefaultFont(rt::makeFont(u"Tahoma"_s, 12));
    rte_help->setBackColor(kInactiveBorder);
    rte_help->setVScrollBar(true);
    rt::setUnitGeometry(rte_help, 23, 16, 2665, 2508);
    connect(rte_help, &rt::RichTextEdit::key, this, &w_rurezad_help::rte_help_key);
}

void w_rurezad_help::onOpen()
{
    // Redrawing stays off while the old text goes and the new one comes, and must be switched on
    // again below.
    rte_help->SetRedraw(false);
    rte_help->SelectTextAll();
    rte_help->Clear();
    // a missing document leaves the viewer empty
    const int intresult = rte_help->InsertDocument(u".\\RURezadHelp.rtf"_s, true);
    Q_UNUSED(intresult);
    rte_help->SetRedraw(true);
    // Set last, after the text has been changed by the program.
    rte_help->setDisplayOnly(true);
}

void w_rurezad_help::rte_help_key(int key, Qt::KeyboardModifiers keyflags)
{
    Q_UNUSED(keyflags);
    if (key == rt::KeyEscape && dz::w_rurezad_main)
        dz::w_rurezad_main->close();
}
