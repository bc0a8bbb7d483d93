#pragma once

#include "platform/grid/GridNumber.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

namespace rt {

class GridRow;

// A grid definition (`dw_...`) as a value: what the grid reads, shows, computes
// and writes back. Declared with designated initializers by the subsystem that
// owns the table; the engine builds what the fields ask for and nothing else.

enum class ColumnType { Char, Long, Real, Number, DateTime, Date };

struct ResultColumn
{
    QString name;
    ColumnType type = ColumnType::Char;
    int length = 0; // characters of a char(n) column
};

// A named argument of the SELECT, written ":name" in its text and always bound.
struct RetrieveArgument
{
    QString name;
    ColumnType type = ColumnType::Char;
};

// One line of a drop-down's code table.
struct CodeEntry
{
    QString text;   // shown
    QVariant value; // stored
};

enum class EditKind { None, Text, WholeNumber, Number, Mask, DropDown };

struct EditStyle
{
    EditKind kind = EditKind::Text;
    int limit = 0; // characters, 0 for no limit
    QString mask;  // EditKind::Mask: "yyyy/mm/dd" and the like
    QList<CodeEntry> codeTable;
};

// A column of the line band: a result column or a computed one, with its header.
struct ShownColumn
{
    QString name;
    QString header;
    QString headerObject;
    int x = 0; // layout units
    int width = 0;
    Qt::Alignment alignment = Qt::AlignHCenter;
    QString format = QStringLiteral("[general]");
    EditStyle edit = {};
    int tab = 0; // place in the tab order; 0 is outside it and cannot be edited
};

using RowExpression = std::function<GridNumber(const GridRow &)>;

struct ComputedColumn
{
    QString name;
    RowExpression expression;
};

// An object of the totals band: a text, or the sum of a column over all rows.
struct SummaryItem
{
    QString name;
    QString text;  // a text object
    QString sumOf; // a sum object: data or computed column summed
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    Qt::Alignment alignment = Qt::AlignHCenter;
    QString format = QStringLiteral("[general]");
};

struct Bands
{
    int header = 80;
    int detail = 80;
    int summary = 0;
    int cell = 0; // height of a cell at the top of its line; 0 for the whole line
};

// A face as the definitions name it; an empty face keeps the control's own font.
struct FontSpec
{
    QString face;
    int points = 0;
    bool bold = false;

    bool isSet() const { return !face.isEmpty(); }
    // The font to draw with; `fallback` when the definition names none.
    QFont font(const QFont &fallback) const;
};

struct GridFonts
{
    FontSpec header; // the titles of the header row
    FontSpec cell;   // the values of the lines and the totals row
    FontSpec title;  // the title of a pie
};

// The order a definition puts its rows in after every retrieval. Rows that
// compare equal keep the order the database gave them.
struct SortKey
{
    QString column;
    bool descending = false;
};

struct UpdateSettings
{
    QString table; // empty: the grid never writes
    QString key;
    QStringList writable;
    bool identityKey = false; // the database numbers the key; inserts leave it out
    bool readBackKey = false; // the number is read back into the row after an insert
};

struct PieSlice
{
    int seriesCount = 1;
    QString series;
    QString category;
    Decimal percentOfSeries; // a fraction: 0.25 is a quarter of the pie
};

struct PiePresentation
{
    QString name; // the graph object
    QString category;
    QString value;
    QString title;
    std::function<QString(const PieSlice &)> label;
};

struct GridDefinition
{
    QString name;
    QString select; // empty: the grid reads no database
    QList<RetrieveArgument> arguments;
    QList<ResultColumn> columns;
    QList<ShownColumn> shown;
    QList<ComputedColumn> computed;
    QList<SummaryItem> summary;
    Bands bands = {};
    GridFonts fonts = {};
    QList<SortKey> sort = {};
    UpdateSettings update = {};
    std::optional<PiePresentation> pie = {};

    // Names match without regard to case; -1 when there is none.
    int columnIndex(QStringView column) const;
    int computedIndex(QStringView column) const;
    int shownIndex(QStringView column) const;
};

} // namespace rt
