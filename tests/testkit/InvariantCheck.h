#pragma once

#include <QSqlDatabase>
#include <QStringList>
#include <gtest/gtest.h>

// Recomputes the three running totals from the transaction tables and
// compares them with what the master rows hold:
//   고객.현재미수금 = 초기미수금 + Σ매출.합계금액 + Σ매입.합계금액
//                     - Σ(수금.수금액 + 할인금액) - Σ(지불.지불액 + 할인금액)
//   고객.현재포인트 = 초기포인트 + Σ매출.포인트 - Σ수금.사용포인트
//   상품.현재재고   = 초기재고 + Σ매입.수량 - Σ매출.수량   (비재고여부 0 only)
// Money is summed exactly in Money and, again, by the engine with `=`
// (every money value an integer of ten-thousandths); stock within a tiny
// tolerance.
namespace InvariantCheck {

// One line per mismatch (and per row that refers to a missing party or
// product); empty when every total holds.
QStringList Mismatches(const QSqlDatabase &db);

// The SQL half alone: money columns that hold anything but integers, and
// balances or points that the engine's own sums, compared with `=`, do not
// reproduce.
QStringList ExactInSql(const QSqlDatabase &db);

// For EXPECT_TRUE / ASSERT_TRUE, listing every mismatch on failure.
::testing::AssertionResult TotalsHold(const QSqlDatabase &db);

}
