#pragma once

#include <QIcon>
#include <QString>

class QLabel;
class QWidget;

// A picture control showing a file of the working directory, stretched to the
// control's size; a missing file leaves it empty.
QLabel *makePicture(QWidget *parent, const QString &name, const QString &file);
QIcon loadIcon(const QString &file);
