/*
 * Holds the rows of one grid definition in memory and carries them through retrieval, editing,
 * summing and saving. Retrieve binds the arguments into the SELECT, fills the row buffer through
 * the SQLite reader or Qt SQL, sorts it and makes the first row current. An edit takes the row's
 * old figures out of the cached sums and puts the new ones in, so code that changes rows must do
 * the same or call invalidateSums. Update writes the changes and, with its flag off, keeps the
 * writer until ResetUpdate applies it. Row numbers start at 1, buffer indexes at 0.
 */
#include "platform/grid/DataStore.h"

#include "platform/db/Transaction.h"
#include "platform/grid/GridFormat.h"
#include "platform/grid/GridRow.h"
#include "platform/grid/RowLoader.h"
#include "platform/grid/SqlSelect.h"
#include "platform/grid/SqliteReader.h"
#include "platform/grid/UpdateWriter.h"
#include "platform/sys/NumberText.h"
#include "platform/sys/TextLimit.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace rt {
namespace {

// A date and time as the number yyyymmddhhmmss, so that it orders as it reads.
double dateTimeNumber(const QDate &d, const QTime &t)
{
    // 5 March 2024, 14:07:09 gives 20240305 * 1e6 + 140709 = 20240305140709. Fourteen digits stay
    // far below 2^53, so a double holds the number exactly. Milliseconds are left out: times
    // within the same second tie.
    return ((double(d.year()) * 100 + d.month()) * 100 + d.day()) * 1e6 +
           double(t.hour() * 10000 + t.minute() * 100 + t.second());
}

// The value a row sorts by in a column that is not text; empty values lowest.
double sortNumber(const QVariant &v, ColumnType type)
{
    // Minus infinity lies below every finite number, so empty rows come first in ascending order
    // and last in descending order.
    constexpr double empty = -std::numeric_limits<double>::infinity();
    if (!v.isValid() || v.isNull())
        return empty;
    if (type == ColumnType::DateTime || type == ColumnType::Date) {
        // the stored form "yyyy-MM-dd HH:mm:ss" is read by hand: it is the common case
        if (v.typeId() == QMetaType::QString) {
            const QString s = v.toString();
            static constexpr int digits[] = {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18};
            bool plain = s.size() == 19 && s.at(4) == u'-' && s.at(7) == u'-' && s.at(10) == u' ' &&
                         s.at(13) == u':' && s.at(16) == u':';
            double number = 0;
            for (int i : digits) {
                if (!plain)
                    break;
                // digitValue gives -1 for a character that is no digit; plain then turns false,
                // the loop stops at its next turn and the spoilt number is not returned.
                const int d = s.at(i).digitValue();
                plain = d >= 0 && d <= 9;
                number = number * 10 + d;
            }
            if (plain)
                return number;
        }
        // Other forms, such as a QDateTime or a text without seconds, take the slower conversion.
        // What yields no valid date sorts with the empty values.
        const QDateTime dt = Transaction::toDateTime(v);
        return dt.isValid() ? dateTimeNumber(dt.date(), dt.time()) : empty;
    }
    // QVariant's own conversion is tried first; what it cannot read goes through GridNumber, and a
    // value that neither can read sorts as empty.
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok)
        return d;
    const GridNumber n = GridNumber::fromVariant(v);
    return n.isEmpty() ? empty : n.toDouble();
}

// Brings an argument to its declared type before it is bound. For a Date argument a QDateTime
// loses its time; for a DateTime argument a QDate becomes midnight; a text is parsed for both.
// Null and the other types are bound as given.
QVariant argumentValue(const QVariant &v, ColumnType type)
{
    if (!v.isValid() || v.isNull())
        return v;
    switch (type) {
    case ColumnType::Date:
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().date();
        if (v.typeId() == QMetaType::QString)
            return Transaction::toDateTime(v).date();
        return v;
    case ColumnType::DateTime:
        if (v.typeId() == QMetaType::QDate)
            return QDateTime(v.toDate(), QTime(0, 0));
        if (v.typeId() == QMetaType::QString)
            return Transaction::toDateTime(v);
        return v;
    default:
        return v;
    }
}

} // namespace

// The row count from which Retrieve fills the sums itself: 9999 rows leave them to sum(), 10000 do
// not.
constexpr qsizetype kSumWhileRetrieving = 10000;
constexpr qsizetype kMaxOldRows = 2000000;

// The definition is kept by reference, so it must outlive the store. m_sums gets one slot per
// summary item under the same index and is not resized later, so the summary must keep its length.
DataStore::DataStore(const GridDefinition &definition)
    : m_def(definition)
    , m_rows(int(definition.columns.size()))
    , m_select(definition.select)
    , m_sums(size_t(definition.summary.size()))
{
}

// Defined here because the unique_ptr member needs the complete UpdateWriter, which the header
// only declares.
DataStore::~DataStore() = default;

int DataStore::SetTransObject(Transaction *transaction)
{
    m_trans = transaction;
    return 1;
}

// Old rows, current row, sums and the unconfirmed write go before the first check, so that even an
// early -1 leaves an empty store.
long DataStore::Retrieve(const QVariantList &arguments)
{
    // A kept writer belongs to the rows about to go; ResetUpdate must not apply it to the new
    // ones.
    m_unreset.reset();
    dropRows();
    m_current = 0;
    invalidateSums();
    m_error.clear();
    if (!m_trans || !m_trans->isConnected()) {
        m_error = u"the grid has no connected transaction"_s;
        return -1;
    }
    if (arguments.size() != m_def.arguments.size()) {
        m_error = u"the grid expects %1 retrieve arguments"_s.arg(m_def.arguments.size());
        return -1;
    }
    const SqlSelect select = SqlSelect::parse(m_select);
    if (!select.isValid()) {
        m_error = u"the grid's SELECT has an unclosed quote"_s;
        return -1;
    }
    // Values are gathered in the order of select.names(), since the statement runs in its
    // positional form. A declared argument wins over a bound value of the same name. Declared
    // names match in any case, but the QVariantMap lookup needs the exact case.
    QVariantList values;
    for (const QString &name : select.names()) {
        qsizetype a = 0;
        while (a < m_def.arguments.size() &&
               m_def.arguments.at(a).name.compare(name, Qt::CaseInsensitive) != 0)
            ++a;
        if (a < m_def.arguments.size()) {
            values << argumentValue(arguments.at(a), m_def.arguments.at(a).type);
            continue;
        }
        const auto bound = m_bound.constFind(name);
        if (bound == m_bound.constEnd()) {
            m_error = u"no value for :"_s + name;
            return -1;
        }
        values << bound.value();
    }

    const long n =
        SqliteReader::canRead(*m_trans)
            ? SqliteReader::read(*m_trans, select.positional(), values, m_def, m_rows, m_error)
            : readByQuery(select.positional(), values);
    if (n < 0)
        return -1;
    // Sorting comes before summing, because sums that are not exact are added in row order.
    applySort();
    // A large grid works out its totals as part of the retrieval, where the user
    // waits anyway; summing a million rows at the first paint would hold the
    // window blank. A small grid sums when the totals are first shown.
    if (m_rows.rowCount() >= kSumWhileRetrieving)
        sumAll();
    m_current = m_rows.rowCount() > 0 ? 1 : 0;
    return RowCount();
}

void DataStore::dropRows()
{
    if (!m_keepOldRows || m_rows.rowCount() + m_rows.deletedCount() == 0) {
        m_rows.clear();
        return;
    }
    // retrievals one after the other with nothing shown between keep no more
    // than a few million rows aside
    qsizetype kept = 0;
    for (const auto &old : m_oldRows)
        kept += old->rowCount() + old->deletedCount();
    // With 1.5 million rows held and 0.6 million leaving, the total of 2.1 million passes the
    // limit: the held buffers are freed and just the 0.6 million are kept. The leaving buffer is
    // set aside whatever its own size.
    if (kept + m_rows.rowCount() > kMaxOldRows)
        m_oldRows.clear();
    // The fresh buffer has the same column count, so after the swap m_rows is empty and still fits
    // the definition.
    auto old = std::make_unique<RowBuffer>(m_rows.columnCount());
    old->swap(m_rows);
    m_oldRows.push_back(std::move(old));
}

long DataStore::readByQuery(const QString &sql, const QVariantList &values)
{
    QSqlQuery q;
    if (!m_trans->prepare(q, sql, values) || !m_trans->exec(q)) {
        m_error = m_trans->SQLErrText;
        return -1;
    }
    const QSqlRecord record = q.record();
    // from[c] is the field of the query's record that feeds column c of the definition; the
    // loading loop needs an entry for each column.
    std::vector<int> from;
    if (!resultColumns(
            m_def, record.count(), [&](const QString &name) { return record.indexOf(name); }, from,
            m_error))
        return -1;
    const int n = m_rows.columnCount();
    RowBuffer::Loader load(m_rows);
    while (q.next()) {
        load.beginRow();
        for (int c = 0; c < n; ++c)
            load.setValue(c, q.value(from[size_t(c)]));
    }
    // next() returns false at the end of the result and on a failure alike. Without this test a
    // connection lost halfway would pass for a shorter result.
    if (q.lastError().isValid()) {
        m_error = q.lastError().text();
        load.discard();
        return -1;
    }
    return RowCount();
}

// Inserting before row 3 gives index 2. A current row 3 or later then moves on by one and so stays
// on the same data, while current row 2 is unaffected. An insert into an empty grid leaves the
// current row at 0.
long DataStore::InsertRow(long row)
{
    if (row < 0 || row > RowCount())
        return -1;
    const qsizetype at = row == 0 ? m_rows.rowCount() : row - 1;
    m_rows.insertNew(at);
    if (m_current > at)
        ++m_current;
    // Even an empty row can count, since a computed column may give a number for it.
    addToSums(at, +1);
    return long(at + 1);
}

// With row 0 and no current row, the number stays 0 and the call fails as for any missing row.
int DataStore::DeleteRow(long row)
{
    if (row == 0)
        row = m_current;
    if (!validRow(row))
        return -1;
    // The row's figures must be taken out while it is still in the buffer.
    addToSums(row - 1, -1);
    m_rows.remove(row - 1);
    // Deleting row 3 while row 5 is current makes 4 current. Deleting the current row keeps the
    // number, which now means the next row; if it was the last, the number drops by one, down to 0
    // for an emptied grid.
    if (m_current > row || m_current > RowCount())
        --m_current;
    return 1;
}

// There are two kinds of nothing here: nullopt means the value is refused, an invalid QVariant
// inside the optional means an empty cell. Blank text empties a number or date cell but stays text
// in a Char column.
std::optional<QVariant> DataStore::normalise(const QVariant &value, ColumnType type)
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    switch (type) {
    case ColumnType::Char:
        return QVariant(wholeCharacters(value.toString()));
    case ColumnType::Long: {
        if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
            return QVariant();
        // toWhole reads into 64 bits first, so that 2147483648 is seen as too large and refused
        // instead of wrapping to a negative number.
        long long whole = 0;
        // a long is 32 bits wide in the file (Access Long Integer)
        if (!GridNumber::fromVariant(value).toWhole(whole) || whole < INT32_MIN ||
            whole > INT32_MAX)
            return std::nullopt;
        return QVariant(qlonglong(whole));
    }
    case ColumnType::Real:
    case ColumnType::Number: {
        if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
            return QVariant();
        const GridNumber n = GridNumber::fromVariant(value);
        if (n.isEmpty())
            return std::nullopt;
        const double d = n.toDouble();
        if (!std::isfinite(d))
            return std::nullopt;
        if (type == ColumnType::Number)
            return QVariant(d);
        // a real is single precision in the file: the row holds what the file
        // will, so that what a line shows is what is stored and read back
        const float f = static_cast<float>(d);
        // 1e39 is a finite double but beyond the float range of about 3.4e38, so it is refused.
        // 0.5 is the same in both precisions and is kept as it is; 0.1 is not, and goes through
        // NumberText::ofSingle.
        if (!std::isfinite(f))
            return std::nullopt;
        return QVariant(static_cast<double>(f) == d ? d : NumberText::ofSingle(f).toDouble());
    }
    case ColumnType::DateTime:
    case ColumnType::Date: {
        if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
            return QVariant();
        const QDateTime dt = Transaction::toDateTime(value);
        if (!dt.isValid())
            return std::nullopt;
        return type == ColumnType::Date ? QVariant(dt.date()) : QVariant(dt);
    }
    }
    return std::nullopt;
}

// A Char text over the column's length is cut here, not refused, and a length of 0 means no limit.
// Other values that do not fit return -1 and leave the row and the sums untouched.
int DataStore::SetItem(long row, QStringView column, const QVariant &value)
{
    const int c = m_def.columnIndex(column);
    if (!validRow(row) || c < 0)
        return -1;
    const ResultColumn &col = m_def.columns.at(c);
    auto v = normalise(value, col.type);
    if (!v)
        return -1;
    // a char(n) column holds no more than n characters, whoever sets it
    if (col.type == ColumnType::Char && col.length > 0 &&
        characterCount(v->toString()) > col.length)
        v = QVariant(leftCharacters(v->toString(), col.length));
    // The whole row is taken out and added again, not just this cell, because a summed computed
    // column may depend on the cell that changes.
    addToSums(row - 1, -1);
    m_rows.set(row - 1, c, *v);
    addToSums(row - 1, +1);
    return 1;
}

// Reads result columns only: a computed column gives an invalid QVariant here, whereas
// GetItemString and the number getters work it out.
QVariant DataStore::GetItemValue(long row, QStringView column) const
{
    const int c = m_def.columnIndex(column);
    if (!validRow(row) || c < 0)
        return {};
    return m_rows.value(row - 1, c);
}

QString DataStore::GetItemString(long row, QStringView column) const
{
    if (!validRow(row))
        return {};
    const int c = m_def.columnIndex(column);
    if (c >= 0)
        return GridFormat::plain(m_rows.value(row - 1, c), m_def.columns.at(c).type);
    const int k = m_def.computedIndex(column);
    return k < 0 ? QString() : computed(row - 1, k).toString();
}

GridNumber DataStore::GetItemDecimal(long row, QStringView column) const
{
    return validRow(row) ? numberAt(row - 1, column) : GridNumber();
}

double DataStore::GetItemNumber(long row, QStringView column) const
{
    const GridNumber n = GetItemDecimal(row, column);
    return n.toDouble();
}

QDateTime DataStore::GetItemDateTime(long row, QStringView column) const
{
    return Transaction::toDateTime(GetItemValue(row, column));
}

QDate DataStore::GetItemDate(long row, QStringView column) const
{
    return GetItemDateTime(row, column).date();
}

// A row that does not exist also reads as NotModified.
RowStatus DataStore::GetItemStatus(long row) const
{
    return validRow(row) ? m_rows.status(row - 1) : RowStatus::NotModified;
}

// Walks all rows at each call. Deleted rows are not among them; DeletedCount gives those.
long DataStore::ModifiedCount() const
{
    long n = 0;
    for (qsizetype i = 0; i < m_rows.rowCount(); ++i) {
        const RowStatus s = m_rows.status(i);
        n += s == RowStatus::DataModified || s == RowStatus::NewModified;
    }
    return n;
}

int DataStore::SetRow(long row)
{
    if (!validRow(row))
        return -1;
    m_current = row;
    return 1;
}

// Row 0 stands for all rows and succeeds on an empty grid too.
int DataStore::SelectRow(long row, bool select)
{
    if (row == 0) {
        for (qsizetype i = 0; i < m_rows.rowCount(); ++i)
            m_rows.setSelected(i, select);
        return 1;
    }
    if (!validRow(row))
        return -1;
    m_rows.setSelected(row - 1, select);
    return 1;
}

bool DataStore::IsSelected(long row) const
{
    return validRow(row) && m_rows.isSelected(row - 1);
}

// A SELECT that does not parse leaves the previous one and its bound values in force. A valid one
// replaces both, and the rows stay as they are until the next Retrieve.
int DataStore::SetSQLSelect(const QString &select, const QVariantMap &bound)
{
    if (!SqlSelect::parse(select).isValid())
        return -1;
    m_select = select;
    m_bound = bound;
    return 1;
}

int DataStore::Update(bool resetFlag)
{
    m_error.clear();
    // A write still waiting for ResetUpdate is forgotten once a new one starts.
    m_unreset.reset();
    if (!m_trans || !m_trans->isConnected()) {
        m_error = u"the grid has no connected transaction"_s;
        return -1;
    }
    auto writer = std::make_unique<UpdateWriter>(m_def, *m_trans);
    const int rc = writer->write(m_rows, resetFlag);
    if (rc != 1) {
        m_error = writer->errorText();
        return rc;
    }
    // Keys read back from the database land in the rows without passing SetItem, so the cached
    // sums may no longer match. With the flag off that happens in ResetUpdate, when the writer is
    // applied.
    if (!resetFlag)
        m_unreset = std::move(writer);
    else if (writer->keysReadBack())
        invalidateSums();
    return 1;
}

// Without a kept writer this does nothing and still returns 1, so calling it twice does no harm.
int DataStore::ResetUpdate()
{
    if (m_unreset) {
        m_unreset->apply(m_rows);
        if (m_unreset->keysReadBack())
            invalidateSums();
        m_unreset.reset();
    }
    return 1;
}

// Result columns come back as 0 and up, -1 means unknown, and computed column k as -2 - k: column
// 0 is -2, column 3 is -5. The same formula turns the number back. A result column hides a
// computed one of the same name.
int DataStore::resolve(QStringView name, Lookup &lookup) const
{
    // The address is compared first because it is cheap. The text must match as well, since the
    // same memory may later hold another name.
    for (const Lookup::Name &n : lookup.names)
        if (n.text == name.data() && QStringView(n.given) == name)
            return n.resolved;
    int resolved = m_def.columnIndex(name);
    if (resolved < 0) {
        const int k = m_def.computedIndex(name);
        if (k < 0)
            return -1;
        resolved = -2 - k;
    }
    // The slots are reused in turn, so the oldest entry is overwritten. Unknown names are not
    // remembered and are searched for again each time.
    lookup.names[lookup.nextName++ % lookup.names.size()] = {name.data(), name.toString(),
                                                             resolved};
    return resolved;
}

GridNumber DataStore::numberAt(qsizetype index, QStringView column, Lookup &lookup) const
{
    const int c = resolve(column, lookup);
    if (c >= 0)
        return cellNumber(index, c, lookup);
    return c == -1 ? GridNumber() : computed(index, -2 - c, lookup);
}

// For Whole and Real the cell's content arrives in bits and no QVariant is built; what is left is
// converted through one.
GridNumber DataStore::cellNumber(qsizetype index, int column, Lookup &lookup) const
{
    quint64 bits = 0;
    switch (m_rows.numberCell(index, column, bits)) {
    case RowBuffer::NumberCell::Empty:
        return {};
    case RowBuffer::NumberCell::Whole:
        return GridNumber(static_cast<long long>(bits));
    case RowBuffer::NumberCell::Real:
        return lookup.reals(bits);
    case RowBuffer::NumberCell::Other:
        break;
    }
    return GridNumber::fromVariant(m_rows.value(index, column));
}

// The row passes the caller's lookup on, so an expression evaluated in a worker thread does not
// touch the shared m_lookup. A column without an expression counts as empty.
GridNumber DataStore::computed(qsizetype index, int computedColumn, Lookup &lookup) const
{
    const RowExpression &e = m_def.computed.at(computedColumn).expression;
    return e ? e(GridRow(*this, index, &lookup)) : GridNumber();
}

void DataStore::applySort()
{
    const qsizetype n = m_rows.rowCount();
    if (m_def.sort.isEmpty() || n < 2)
        return;
    // Each key is worked out once per row: comparing a million rows by their
    // stored texts and dates would parse every value many times over.
    struct Key
    {
        int column = -1;
        bool descending = false;
        bool text = false;
        std::vector<double> numbers; // empty values lowest
    };
    std::vector<Key> keys;
    for (const SortKey &s : m_def.sort) {
        Key k;
        k.column = m_def.columnIndex(s.column);
        // A sort key that names no result column is skipped and the remaining keys still apply.
        if (k.column < 0)
            continue;
        k.descending = s.descending;
        const ColumnType type = m_def.columns.at(k.column).type;
        k.text = type == ColumnType::Char;
        if (!k.text) {
            k.numbers.resize(size_t(n));
            for (qsizetype i = 0; i < n; ++i)
                k.numbers[size_t(i)] = sortNumber(m_rows.value(i, k.column), type);
        }
        keys.push_back(std::move(k));
    }
    if (keys.empty())
        return;
    // order lists old row indexes in their new sequence. Only these move during the sort, and the
    // rows are rearranged once at the end. The stable sort leaves rows that tie on all keys in the
    // order they were read.
    std::vector<qsizetype> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        for (const Key &k : keys) {
            int c = 0;
            if (k.text) {
                c = m_rows.value(a, k.column)
                        .toString()
                        .compare(m_rows.value(b, k.column).toString());
            } else {
                const double x = k.numbers[size_t(a)];
                const double y = k.numbers[size_t(b)];
                c = x < y ? -1 : (y < x ? 1 : 0);
            }
            if (c != 0)
                return k.descending ? c > 0 : c < 0;
        }
        return false;
    });
    m_rows.reorder(order);
}

void DataStore::invalidateSums()
{
    for (auto &s : m_sums)
        s.reset();
}

// A sum not yet worked out is skipped, since sum() will read the current rows anyway. This goes
// through the shared m_lookup, so it must not run while another thread uses the store.
void DataStore::addToSums(qsizetype index, int sign) const
{
    for (size_t i = 0; i < m_sums.size(); ++i) {
        if (!m_sums[i])
            continue;
        const GridNumber n = numberAt(index, m_def.summary.at(qsizetype(i)).sumOf);
        if (!n.isEmpty())
            *m_sums[i] = *m_sums[i] + (sign > 0 ? n : -n);
    }
}

// Expects the slots to be unset, as Retrieve leaves them: the fallback through sum() would
// otherwise return an old value.
void DataStore::sumAll()
{
    std::vector<int> items;
    for (int i = 0; i < int(m_def.summary.size()); ++i)
        if (!m_def.summary.at(i).sumOf.isEmpty())
            items.push_back(i);
    if (items.empty())
        return;
    const qsizetype rows = m_rows.rowCount();
    // hardware_concurrency may answer 0 when it does not know; the clamp turns that into one part.
    const int parts = int(std::clamp(std::thread::hardware_concurrency(), 1U, 4U));
    std::vector<std::vector<GridNumber>> partial(size_t(parts),
                                                 std::vector<GridNumber>(items.size(), 0LL));
    // Each part has its own lookup and its own row of partial sums, because numberAt writes to the
    // lookup. The rows themselves are only read.
    const auto work = [&](int part) {
        Lookup lookup;
        std::vector<GridNumber> &sums = partial[size_t(part)];
        // Neighbouring parts share a boundary, so no row is missed or counted twice: 10001 rows in
        // four parts split at 2500, 5000 and 7500.
        const qsizetype end = rows * (part + 1) / parts;
        for (qsizetype row = rows * part / parts; row < end; ++row)
            for (size_t k = 0; k < items.size(); ++k) {
                const GridNumber n = numberAt(row, m_def.summary.at(items[k]).sumOf, lookup);
                if (!n.isEmpty())
                    sums[k] = sums[k] + n;
            }
    };
    {
        // The jthreads join when this block ends, so the partial sums are complete before they are
        // added up below.
        std::vector<std::jthread> helpers;
        for (int part = 1; part < parts; ++part)
            helpers.emplace_back(work, part);
        work(0);
    }
    for (size_t k = 0; k < items.size(); ++k) {
        GridNumber total = partial[0][k];
        bool exact = total.isExact();
        // Exactness is asked of the running total too, since exact parts do not guarantee an exact
        // sum.
        for (int part = 1; part < parts; ++part) {
            total = total + partial[size_t(part)][k];
            exact = exact && partial[size_t(part)][k].isExact() && total.isExact();
        }
        // scaled integers add up the same in any order; beyond them, keep the row order
        if (exact)
            m_sums[size_t(items[k])] = total;
        else
            sum(items[k]);
    }
}

// A totals object that sums nothing gives an empty number. One that sums a column starts from 0,
// so a grid without rows shows 0 and not an empty value.
GridNumber DataStore::sum(int summaryItem) const
{
    const SummaryItem &item = m_def.summary.at(summaryItem);
    if (item.sumOf.isEmpty())
        return {};
    std::optional<GridNumber> &s = m_sums[size_t(summaryItem)];
    if (!s) {
        GridNumber total(0LL);
        for (qsizetype i = 0; i < m_rows.rowCount(); ++i) {
            const GridNumber n = numberAt(i, item.sumOf);
            if (!n.isEmpty())
                total = total + n;
        }
        s = total;
    }
    return *s;
}

} // namespace rt
