#pragma once

#include <QToolBar>

class QAction;
class QActionGroup;
class QComboBox;
class QFontComboBox;
class QTextCharFormat;
class QTextEdit;
class QToolButton;

namespace rt {

// The rich-text editor's own small tool bar: font, size, bold, italic,
// underline, text colour and alignment of the selection or the typing position.
// It follows the format at the cursor.
class RichTextToolBar : public QToolBar
{
    Q_OBJECT

public:
    explicit RichTextToolBar(QTextEdit *edit, QWidget *parent = nullptr);

    // The colours the colour button offers: the sixteen of the classic palette.
    static QList<QColor> palette16();
    // Shows the format at the cursor, the document's default font filling the gaps.
    void showFormat(const QTextCharFormat &format);

private:
    void merge(const QTextCharFormat &format);
    void showAlignment();
    QAction *addToggle(const QString &name, const QString &text, const QString &tip);
    QAction *addAlignment(const QString &name, Qt::Alignment alignment, const QString &tip);

    QTextEdit *m_edit;
    QFontComboBox *m_font;
    QComboBox *m_size;
    QAction *m_bold;
    QAction *m_italic;
    QAction *m_underline;
    QToolButton *m_colour;
    QActionGroup *m_alignGroup;
};

} // namespace rt
