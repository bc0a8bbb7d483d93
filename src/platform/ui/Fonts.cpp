#include "platform/ui/Fonts.h"

#include <QFile>
#include <QFontDatabase>

#include <fontconfig/fontconfig.h>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace rt {
namespace {

std::thread &fontConfigReader()
{
    static std::thread reader;
    return reader;
}

// Wine's Tahoma is drawn to the metrics of the Windows face: the values in the
// designed column widths need its narrow digits. A Tahoma of the system wins.
void registerTahoma()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    if (QFontDatabase::families().contains(u"Tahoma"_s, Qt::CaseInsensitive))
        return;
    for (const QString &file :
         {u"/usr/share/wine/fonts/tahoma.ttf"_s, u"/usr/share/wine/fonts/tahomabd.ttf"_s})
        if (QFile::exists(file))
            QFontDatabase::addApplicationFont(file);
}

} // namespace

QFont makeFont(const QString &face, int points, bool bold, bool italic)
{
    QFont f(face);
    f.setPointSize(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

void prepareFonts()
{
    // Qt reads the same configuration with its first font; fontconfig keeps
    // the first one loaded
    std::thread &reader = fontConfigReader();
    if (!reader.joinable())
        reader = std::thread([] { FcInit(); });
}

void installFontSubstitutes()
{
    if (std::thread &reader = fontConfigReader(); reader.joinable())
        reader.join();
    registerTahoma();
    // The stand-ins keep the designed faces' advances, so that what fitted a column
    // still fits: 宋体 and 黑体 draw every ASCII character half an em wide and every
    // Chinese one a whole em. AR PL UMing is a Song face with those metrics (and
    // 宋体's line height); Noto Sans Mono CJK a Hei face with them.
    const QStringList song = {u"AR PL UMing CN"_s, u"Noto Serif CJK SC"_s, u"Noto Sans CJK SC"_s};
    const QStringList hei = {u"Noto Sans Mono CJK SC"_s, u"Noto Sans CJK SC"_s};
    for (const QString &face : {u"宋体"_s, u"SimSun"_s})
        QFont::insertSubstitutions(face, song);
    for (const QString &face : {u"黑体"_s, u"SimHei"_s})
        QFont::insertSubstitutions(face, hei);
    // Without Wine's face, Liberation Sans comes nearest to Tahoma's digits; Chinese
    // characters come from the 宋体 stand-in, as Tahoma takes them from 宋体 on a
    // Chinese Windows
    QFont::insertSubstitutions(u"Tahoma"_s, {u"Liberation Sans"_s, u"AR PL UMing CN"_s,
                                             u"Noto Sans CJK SC"_s, u"DejaVu Sans"_s});
    QFont::insertSubstitutions(u"Arial"_s,
                               {u"Liberation Sans"_s, u"DejaVu Sans"_s, u"Noto Sans CJK SC"_s});
}

} // namespace rt
