#pragma once

#include <QWidget>

namespace rt {
class RichTextEdit;
}

// The help window: the user manual, read from the working directory on every
// opening and shown display-only.
class w_rurezad_help : public QWidget
{
    Q_OBJECT

public:
    explicit w_rurezad_help(QWidget *parent = nullptr);

    void onOpen();
    void rte_help_key(int key, Qt::KeyboardModifiers keyflags);

    rt::RichTextEdit *rte_help;
};
