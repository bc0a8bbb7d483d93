/*
 * Declares the object that fills a main window's menu bar and tool bar and handles their actions;
 * the window is its QObject parent and so deletes it.
 */
#pragma once

#include <QObject>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

// The main window's menu bar and its tool bar.
class m_rurezad_main : public QObject
{
    Q_OBJECT

public:
    explicit m_rurezad_main(QMainWindow *parentWindow);

    QWidget *ParentWindow() const;

    QMenu *m_funtion;
    QAction *m_backup;
    QAction *m_newversion;
    QMenu *m_help;
    QAction *m_contents;
    QAction *m_about;
    QToolBar *toolbar;

    void m_backup_clicked();
    void m_newversion_clicked();
    void m_contents_clicked();
    void m_about_clicked();

private:
    QMainWindow *m_window;
};
