#pragma once

#include <QWidget>

class QPushButton;
namespace rt {
class RichTextEdit;
}

// Page 4 of the main window's tab control, "经验总结": the one standing document
// of operating rules, edited as rich text and stored as RTF.
class RulesPage : public QWidget
{
    Q_OBJECT

public:
    explicit RulesPage(QWidget *parent = nullptr);

    // Replaces the editor's content with the stored document; a failed read
    // leaves the editor empty.
    void loadRules();
    void cb_saverule_clicked();
    void rte_operaterule_key(int key, Qt::KeyboardModifiers keyflags);

    rt::RichTextEdit *rte_operaterule;
    QPushButton *cb_saverule;
};
