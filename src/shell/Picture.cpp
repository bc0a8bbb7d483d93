#include "shell/Picture.h"

#include "platform/sys/Paths.h"

#include <QLabel>
#include <QPixmap>

QLabel *makePicture(QWidget *parent, const QString &name, const QString &file)
{
    auto *p = new QLabel(parent);
    p->setObjectName(name);
    p->setScaledContents(true);
    // opaque also without its file: it covers the hidden Close button
    p->setAutoFillBackground(true);
    QPixmap pix;
    if (pix.load(rt::resolvePath(file)))
        p->setPixmap(pix);
    return p;
}

QIcon loadIcon(const QString &file)
{
    return QIcon(rt::resolvePath(file));
}
