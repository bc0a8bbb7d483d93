/*
 * Looks up columns by name through one linear, case-blind search that gives the first match, and
 * picks between a definition's face and the control's own font.
 */
#include "platform/grid/GridDefinition.h"

#include "platform/ui/Fonts.h"

namespace rt {
namespace {

template <class List> int indexByName(const List &list, QStringView name)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (QStringView(list.at(i).name).compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

} // namespace

QFont FontSpec::font(const QFont &fallback) const
{
    if (!isSet())
        return fallback;
    // A size of 0 or less takes the fallback's point size, while bold comes from the spec alone: a
    // bold fallback does not carry over.
    return makeFont(face, points > 0 ? points : fallback.pointSize(), bold);
}

int GridDefinition::columnIndex(QStringView column) const
{
    return indexByName(columns, column);
}

int GridDefinition::computedIndex(QStringView column) const
{
    return indexByName(computed, column);
}

int GridDefinition::shownIndex(QStringView column) const
{
    return indexByName(shown, column);
}

} // namespace rt
