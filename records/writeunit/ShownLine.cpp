#include "records/writeunit/ShownLine.h"

#include "platform/MsgBoxRouting.h"
#include "records/Connections.h"
#include "records/writeunit/FailedReads.h"
#include "records/Money.h"
#include "records/RowReader.h"
#include "records/modAdoDB.h"
#include "records/modRecordBasics.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The scope of the action now running (on this thread), innermost first.
thread_local ShownLineScope *t_shownLine = nullptr;

// A number the grid shows is the one it read (the engines may differ in the
// last bit of a REAL, the grid keeps fifteen digits).
bool sameNumber(double a, double b)
{
    return std::abs(a - b) <= 1e-9 * std::max({1.0, std::abs(a), std::abs(b)});
}

// The number a cell's text spells (grouping commas allowed), 0 for an
// empty cell, as the grid reads it; a number as it is.
double numberOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString) {
        QString text = value.toString().trimmed();
        text.remove(u',');
        bool ok = false;
        const double number = text.toDouble(&ok);
        return ok && std::isfinite(number) ? number : 0;
    }
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? -1 : 0;
    return value.toDouble();
}

// The value a figure of the kind takes from a value written or typed.
QVariant figureValue(ColumnKind kind, const QVariant &value)
{
    switch (kind) {
    case ColumnKind::Text:
        return value.toString();
    case ColumnKind::Amount:
        // What is bound for money is its whole ten-thousandths.
        return value.typeId() == QMetaType::QString ? numberOf(value) : Money::fromVariant(value).toDouble();
    case ColumnKind::Whole:
    case ColumnKind::Real:
    case ColumnKind::YesNo:
        break;
    }
    return numberOf(value);
}

} // namespace

void ShownLine::partyOnly()
{
    product.reset();
    figures.clear();
}

void ShownLine::showedText(const QString &column, const QString &text)
{
    for (ShownFigure &figure : figures) {
        if (figure.column == column)
            figure.value = figureValue(figure.kind, text);
    }
}

void ShownLine::setFigure(const QString &column, ColumnKind kind, const QVariant &value)
{
    for (ShownFigure &figure : figures) {
        if (figure.column == column) {
            figure.kind = kind;
            figure.value = value;
            return;
        }
    }
    figures.append({column, kind, value});
}

QString ShownLine::figureColumns() const
{
    QString columns;
    for (const ShownFigure &figure : figures)
        columns += u", "_s + figure.column;
    return columns;
}

bool ShownLine::figuresHeldBy(RowReader &row) const
{
    bool hold = true;
    for (const ShownFigure &figure : figures) {
        bool same = true;
        switch (figure.kind) {
        case ColumnKind::Text:
            same = row.text(figure.column) == figure.value.toString();
            break;
        case ColumnKind::Whole:
            same = sameNumber(row.integer(figure.column), figure.value.toDouble());
            break;
        case ColumnKind::Real:
            same = sameNumber(row.real(figure.column), figure.value.toDouble());
            break;
        case ColumnKind::Amount:
            same = sameNumber(row.money(figure.column).toDouble(), figure.value.toDouble());
            break;
        case ColumnKind::YesNo:
            same = row.boolean(figure.column) == figure.value.toBool();
            break;
        }
        hold = hold && same;
    }
    return hold;
}

void ShownLine::written(const QString &column, const QVariant &value)
{
    if (column == u"고객코드"_s)
        party = value.toInt();
    else if (column == u"상품코드"_s && product)
        product = value.toInt();
    for (ShownFigure &figure : figures) {
        if (figure.column == column)
            figure.value = figureValue(figure.kind, value);
    }
}

ShownLineScope::ShownLineScope(std::optional<ShownLine> line)
    : m_line(std::move(line)), m_outer(t_shownLine)
{
    t_shownLine = this;
}

ShownLineScope::~ShownLineScope()
{
    t_shownLine = m_outer;
}

ShownLineScope *ShownLineScope::innermost()
{
    return t_shownLine;
}

QString ShownLineScope::ChangedText()
{
    return u"다른 컴퓨터에서 이 줄을 바꾸었습니다. 지금 저장된 내용을 보여 줍니다."_s;
}

ShownLineScope *ShownLineScope::find(const QString &table, int code)
{
    for (ShownLineScope *scope = t_shownLine; scope; scope = scope->m_outer) {
        if (scope->m_line && scope->m_line->code == code && scope->m_line->table == table)
            return scope;
    }
    return nullptr;
}

std::optional<ShownLine> ShownLineScope::shownNow(const QString &table, int code)
{
    if (const ShownLineScope *scope = find(table, code))
        return scope->m_line;
    return std::nullopt;
}

void ShownLineScope::markChanged(bool gone)
{
    const QString table = m_line->table;
    const int code = m_line->code;
    for (ShownLineScope *scope = this; scope; scope = scope->m_outer) {
        // The scopes of the same line (one with more figures inside one
        // with fewer) learn it as their own.
        if (scope->m_line && scope->m_line->code == code && scope->m_line->table == table) {
            scope->m_changed = true;
            scope->m_gone = scope->m_gone || gone;
        }
        auto known = std::find_if(scope->m_changedLines.begin(), scope->m_changedLines.end(),
                                  [&](const ChangedLine &line) { return line.code == code && line.table == table; });
        if (known == scope->m_changedLines.end())
            scope->m_changedLines.append({table, code, gone});
        else
            known->gone = known->gone || gone;
    }
}

bool ShownLineScope::check()
{
    if (!m_line)
        return true;
    // Read as the writes read it; the questions and dialogs of the action
    // come after this, before any write unit takes the lock.
    const QString sql = u"SELECT 고객코드, 상품코드"_s + m_line->figureColumns() + u" FROM "_s + m_line->table
                        + u" WHERE "_s + m_line->key + u" = ?"_s;
    RecordsetPtr rs;
    if (!OpenAdoRecordset(g_cnMain, rs, sql, {m_line->code}, adOpenForwardOnly, adLockReadOnly))
        return false;
    const bool found = !rs->eof();
    int party = 0;
    int product = 0;
    bool hold = true;
    RowReader row(*rs);
    if (found) {
        party = row.integer(u"고객코드"_s);
        product = row.integer(u"상품코드"_s);
        hold = m_line->figuresHeldBy(row);
    }
    CloseAdoObject(rs);
    if (!row.ok()) {
        MsgError(u"자료를 찾는 중 오류가 발생했습니다."_s, row.error());
        FailedReads::note();
        return false;
    }
    if (!found) {
        markChanged(true);
        MsgWarn(RecordIO::NotFoundText(m_line->key, m_line->code));
        return false;
    }
    if (party != m_line->party || (m_line->product && product != *m_line->product) || !hold) {
        markChanged(false);
        MsgWarn(ChangedText());
        return false;
    }
    return true;
}
