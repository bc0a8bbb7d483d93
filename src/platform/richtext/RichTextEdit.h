#pragma once

#include <QWidget>

class QMenu;
class QTextDocument;
class QTextEdit;

namespace rt {

class RichTextToolBar;
class TabRuler;

// The rich-text edit control: a text area over a QTextDocument that loads and
// gives its content as RTF, with its own tool bar, tab bar (ruler) and pop-up
// menu, each of which can be shown or hidden. Operations called by the system
// act in every mode; display-only mode keeps the user from changing the text.
class RichTextEdit : public QWidget
{
    Q_OBJECT

public:
    explicit RichTextEdit(QWidget *parent = nullptr);

    int SetRedraw(bool redraw);
    // Selects the whole document; returns the number of characters selected.
    int SelectTextAll();
    // Deletes the selection; returns the number of characters deleted.
    int Clear();
    // Inserts an RTF document at the cursor, replacing the selection. Returns the
    // number of characters inserted, or -1 (nothing changed) for text that is no RTF.
    int PasteRTF(const QString &rtf);
    // The selection as an RTF document (an empty document when nothing is selected).
    QString CopyRTF() const;
    // Loads an RTF file, named relative to the working directory, replacing the whole
    // content (`replace`) or the selection. Returns 1, or -1 with the editor unchanged
    // when the file cannot be read or is no RTF.
    int InsertDocument(const QString &file, bool replace);

    void setDisplayOnly(bool on);
    bool isDisplayOnly() const;
    void setWordWrap(bool on);
    void setVScrollBar(bool on);
    void setToolBarShown(bool on);
    void setTabBarShown(bool on);
    void setPopMenuShown(bool on);
    bool isPopMenuShown() const { return m_popMenu; }
    void setDefaultFont(const QFont &font);
    void setBackColor(const QColor &colour);

    QTextEdit *editor() const { return m_edit; }
    QTextDocument *document() const;
    // The pop-up menu that a right-button click shows, built for the current state.
    QMenu *createPopMenu(QWidget *parent);

signals:
    // Every key pressed in the text area, before the editor acts on it.
    void key(int key, Qt::KeyboardModifiers keyflags);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void showPopMenu(const QPoint &pos);
    void followCursor();
    qreal lineStart() const;
    void placeRuler();

    RichTextToolBar *m_toolBar;
    TabRuler *m_tabBar;
    QTextEdit *m_edit;
    bool m_popMenu = false;
    bool m_toolBarShown = false;
};

} // namespace rt
