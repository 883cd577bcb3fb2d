/*
 * Fills a fresh main database with a synthetic shop several years long, drawn from one seeded
 * random engine. ShopGenerator::generate creates the schema, opens a private connection and has
 * fill run a Writer inside one transaction, then refreshes the statistics. Writer::run inserts the
 * master rows, then walks each day in order: it restocks, pays suppliers, records visits with
 * their sale lines and receipts, and books reservations. It ends by posting the balances, points
 * and stock it kept in memory back to the master rows. Every value comes from m_rng in a fixed
 * call order, so the same size, seed and valid lastDay give the same rows with the same standard
 * library.
 */
#include "bench/shopgen/ShopGenerator.h"

#include "engine/DbEngine.h"
#include "platform/Clock.h"
#include "records/Money.h"
#include "records/modSchema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using Won = qint64;

// Money is bound as the record layer stores it.
QVariant money(Won won)
{
    return Money::fromWon(won).toVariant();
}

// A catalogue entry with its base price in won and its unit label; masterData cycles through these
// to build products, raising the price for later variants.
struct Item {
    const char16_t *name;
    Won price;
    const char16_t *unit;
};

const Item kServices[] = {
    {u"여성커트", 18000, u"회"},    {u"남성커트", 13000, u"회"},    {u"아동커트", 9000, u"회"},
    {u"앞머리커트", 5000, u"회"},   {u"드라이", 15000, u"회"},      {u"샴푸", 5000, u"회"},
    {u"일반펌", 60000, u"회"},      {u"디지털펌", 120000, u"회"},   {u"셋팅펌", 110000, u"회"},
    {u"볼륨매직", 130000, u"회"},   {u"매직스트레이트", 100000, u"회"}, {u"다운펌", 20000, u"회"},
    {u"뿌리염색", 40000, u"회"},    {u"전체염색", 70000, u"회"},    {u"새치염색", 35000, u"회"},
    {u"탈색", 80000, u"회"},        {u"클리닉", 40000, u"회"},      {u"두피스파", 50000, u"회"},
    {u"업스타일", 60000, u"회"},    {u"붙임머리", 200000, u"회"},
};

const Item kGoods[] = {
    {u"샴푸 500ml", 18000, u"개"},  {u"트리트먼트 250ml", 22000, u"개"}, {u"헤어에센스", 15000, u"개"},
    {u"헤어왁스", 12000, u"개"},    {u"헤어스프레이", 10000, u"개"},     {u"두피토닉", 28000, u"개"},
    {u"헤어오일", 25000, u"개"},    {u"컬크림", 16000, u"개"},           {u"홈케어 염색약", 14000, u"개"},
    {u"빗 세트", 8000, u"세트"},
};

const char16_t *const kServiceVariants[] = {u"(숏)", u"(미디엄)", u"(롱)", u"프리미엄", u"기획", u"스페셜", u"VIP", u"이벤트"};
const char16_t *const kGoodsVariants[] = {u"대용량", u"소용량", u"리필", u"선물세트", u"여행용", u"한정판", u"무향", u"프로용"};
// The length of both variant arrays; the modulo in masterData relies on it, so adding a label to
// either array needs this raised as well.
constexpr int kVariantCount = 8;

const char16_t *const kSurnames[] = {u"김", u"이", u"박", u"최", u"정", u"강", u"조", u"윤", u"장", u"임", u"한",
                                     u"오", u"서", u"신", u"권", u"황", u"안", u"송", u"류", u"전", u"홍"};
const char16_t *const kSyllables[] = {u"민", u"서", u"지", u"현", u"수", u"영", u"준", u"우", u"하", u"은",
                                      u"도", u"윤", u"예", u"진", u"혜", u"아", u"주", u"원", u"성", u"연",
                                      u"재", u"희", u"나", u"다", u"유", u"빈", u"채", u"경", u"소", u"태"};
const char16_t *const kTowns[] = {u"서울시 마포구 연남동", u"서울시 마포구 서교동", u"서울시 서대문구 연희동",
                                  u"서울시 은평구 응암동", u"경기도 고양시 덕양구 화정동"};
const char16_t *const kFirms[] = {u"헤어코리아", u"뷰티상사", u"미용재료", u"코스메틱", u"살롱유통"};

// A card issuer and its fee rate in percent; the rate is stored with the card and kept in
// m_cardRates to work out the fee of each card receipt.
struct Card {
    const char16_t *name;
    double rate;
};
const Card kCards[] = {{u"국민카드", 1.5}, {u"신한카드", 1.6}, {u"삼성카드", 1.7}, {u"현대카드", 1.7},
                       {u"롯데카드", 1.8}, {u"비씨카드", 1.5}, {u"하나카드", 1.6}, {u"농협카드", 1.5}};

// Relative business of the days of the week, Monday first; they average 1.
const double kWeekday[] = {0.7, 0.9, 0.9, 0.95, 1.1, 1.3, 1.15};

// Holds the state of one fill: the random engine, the prepared inserts, and the balances, points
// and stock kept in memory until postTotals writes them; run is its only entry point.
class Writer
{
public:
    // Seeds m_rng from size.seed and precomputes 1,440 HH:MM labels indexed by minute of day
    // (minute 615 gives 10:15), so any minute passed to m_times or stamp must stay below 1440.
    Writer(const QSqlDatabase &cn, const ShopSize &size, ShopCounts &counts)
        : m_cn(cn), m_size(size), m_counts(counts), m_rng(size.seed)
    {
        for (int m = 0; m < 24 * 60; ++m)
            m_times << u"%1:%2"_s.arg(m / 60, 2, 10, QChar(u'0')).arg(m % 60, 2, 10, QChar(u'0'));
    }

    bool run(QString *error);

private:
    // The in-memory copy of a product row; stock changes only for managed products (goods) and is
    // written back by postTotals.
    struct Product {
        int code;
        Won price;
        Won buyPrice;
        bool managed;
        double stock;
        int supplier;   // index into m_suppliers
    };
    // A customer or supplier with the running balance and points that visits, purchases and
    // payments change; registered is the registration date as text.
    struct Party {
        int code;
        Won balance;
        int points;
        QString registered;
    };
    struct Line {
        int product;
        double quantity;
        Won price;
        Won discount;
        Won total;
    };

    // Returns 0 without drawing when n is 0 or 1, so such a choice does not advance m_rng;
    // otherwise it draws uniformly in 0..n-1.
    int below(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    // Inclusive at both ends: between(10, 40) can return 10 or 40.
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    // One uniform draw in [0, 1) compared with p, so chance(0) is never true and chance(1) is
    // always true.
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_rng) < p; }
    double unit() { return std::uniform_real_distribution<double>(0, 1)(m_rng); }

    // A surname followed by two syllables, each drawn independently, so the same name can come up
    // more than once.
    QString personName()
    {
        return QString::fromUtf16(kSurnames[below(std::size(kSurnames))])
               + QString::fromUtf16(kSyllables[below(std::size(kSyllables))])
               + QString::fromUtf16(kSyllables[below(std::size(kSyllables))]);
    }
    // Two independent four-digit parts, each in 1000..9999.
    QString mobile() { return u"010-%1-%2"_s.arg(between(1000, 9999)).arg(between(1000, 9999)); }
    // The yyyy-MM-dd form, which sorts as text in date order.
    static QString date(const QDate &d) { return d.toString(u"yyyy-MM-dd"_s); }
    // Joins a day and a minute of day into "day HH:MM:00"; minute 570 gives 09:30:00.
    QString stamp(const QString &day, int minute) const { return day + u' ' + m_times[minute] + u":00"_s; }

    // Replaces q with a fresh query on m_cn before preparing; on failure it keeps the driver
    // message and the SQL in m_error, which run hands back to its caller.
    bool prepare(QSqlQuery &q, const QString &sql)
    {
        q = QSqlQuery(m_cn);
        if (q.prepare(sql))
            return true;
        m_error = q.lastError().text() + u"\n"_s + sql;
        return false;
    }
    // Binds values by position starting at 0 in list order, so each call must pass one value per
    // placeholder, in the order of the statement's column list.
    bool exec(QSqlQuery &q, std::initializer_list<QVariant> values)
    {
        int i = 0;
        for (const QVariant &v : values)
            q.bindValue(i++, v);
        if (q.exec())
            return true;
        m_error = q.lastError().text() + u"\n"_s + q.lastQuery();
        return false;
    }

    bool masterData();
    bool day(int dayIndex, const QDate &d);
    bool restock(const QString &day);
    bool paySuppliers(const QString &day);
    bool reservations(const QDate &d, int dayIndex);
    bool postTotals();

    int pickCustomer(int dayIndex);
    // Returns a product index, not a code: the code is the index plus 1.
    int pickService() { return m_services[below(int(m_services.size()))]; }

    QSqlDatabase m_cn;
    // Held by reference, so the ShopSize passed in must outlive the Writer.
    const ShopSize &m_size;
    // Counters of the generator, each raised once per row inserted of its kind.
    ShopCounts &m_counts;
    std::mt19937 m_rng;
    QString m_error;
    QStringList m_times;

    // The first day with sales; m_days counts the days from m_first through the last day
    // inclusive.
    QDate m_first;
    int m_days = 0;
    std::vector<Product> m_products;   // index = product code - 1
    std::vector<int> m_services;       // product indexes
    std::vector<int> m_goods;
    std::vector<Party> m_customers;    // [0] is the walk-in customer
    std::vector<Party> m_suppliers;
    std::vector<double> m_cardRates;   // index = card code - 1

    // Prepared once in run and reused for every row of their kind across all days.
    QSqlQuery m_sale, m_receipt, m_purchase, m_payment, m_reservation;
};

bool Writer::run(QString *error)
{
    // Without a valid lastDay the shop ends today, so the contents then depend on the day of the
    // run.
    const QDate last = m_size.lastDay.isValid() ? m_size.lastDay : Clock::today();
    // Goes back at least one year and then one day forward: with lastDay 2026-03-15 and 5 years,
    // m_first is 2021-03-16 and m_days is 1826, including the leap day of 2024.
    m_first = last.addYears(-std::max(1, m_size.years)).addDays(1);
    m_days = int(m_first.daysTo(last)) + 1;

    // Master rows go in before any daily row, because sales, receipts, purchases and reservations
    // carry customer, product, supplier and card codes; the && chain stops at the first failure
    // with m_error set.
    bool ok = masterData()
              && prepare(m_sale, u"INSERT INTO 매출 (매출일자, 접수시간, 고객코드, 상품코드, 수량, 단가, 할인금액, "
                                 u"합계금액, 판매구분, 담당자, 판매완료, 포인트, 메모, 매출등록일자, 등록자리, 최종수정일) "
                                 u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s)
              && prepare(m_receipt, u"INSERT INTO 수금 (수금일자, 고객코드, 수금구분, 수금액, 할인금액, 수수료, 카드코드, "
                                    u"매출코드, 사용포인트, 메모, 수금등록일자, 등록자리, 최종수정일) "
                                    u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s)
              && prepare(m_purchase, u"INSERT INTO 매입 (매입일자, 고객코드, 상품코드, 수량, 단가, 할인금액, 합계금액, "
                                     u"메모, 자료등록일자, 등록자리, 최종수정일) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s)
              && prepare(m_payment, u"INSERT INTO 지불 (지불일자, 고객코드, 지불구분, 지불액, 할인금액, 카드코드, 메모, "
                                    u"자료등록일자, 등록자리, 최종수정일) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s)
              && prepare(m_reservation, u"INSERT INTO 예약 (예약일자, 예약시간, 고객코드, 상품코드, 수량, 단가, 합계금액, "
                                        u"판매구분, 메모, 자료등록일자, 등록자리, 최종수정일) "
                                        u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    // Days are walked in order because balances, points and stock carry over from one day to the
    // next.
    for (int i = 0; ok && i < m_days; ++i)
        ok = day(i, m_first.addDays(i));
    // The book already holds the next two weeks.
    for (int i = m_days; ok && i < m_days + 14; ++i)
        ok = reservations(m_first.addDays(i), i);
    // The accumulated balances, points and stock are posted only after every row has been written.
    ok = ok && postTotals();
    if (!ok && error)
        *error = m_error;
    return ok;
}

bool Writer::masterData()
{
    const QString firstDay = date(m_first);
    // Setup rows are stamped 09:00 on the day before m_first.
    const QString setupStamp = stamp(date(m_first.addDays(-1)), 9 * 60);

    QSqlQuery q;
    if (!prepare(q, u"INSERT INTO 직원 (직원코드, 직원명, 직원구분, 입사일자, 퇴사일자, 메모, 전화번호1, 전화번호2, "
                    u"우편번호, 주소일반, 주소상세, 생일, 기념일, 직원등록일자, 최종수정일) "
                    u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s))
        return false;
    for (int i = 1; i <= m_size.staff; ++i) {
        // Staff codes run 1..staff; each joined 30 to 2000 days before m_first, and birth days are
        // drawn only up to 28 so every month gives a valid date.
        const QString joined = date(m_first.addDays(-between(30, 2000)));
        // One of them does the deliveries.
        if (!exec(q, {i, personName(), i == m_size.staff ? 0 : 1, joined, u""_s, u""_s, mobile(), u""_s, u""_s,
                      QString::fromUtf16(kTowns[below(std::size(kTowns))]), u""_s,
                      date(QDate(between(1975, 2002), between(1, 12), between(1, 28))), u""_s, firstDay, setupStamp}))
            return false;
        ++m_counts.staff;
    }

    if (!prepare(q, u"INSERT INTO 신용카드 (카드코드, 카드이름, 수수료율, 메모, 자료등록일자, 최종수정일) "
                    u"VALUES (?, ?, ?, ?, ?, ?)"_s))
        return false;
    // Card codes run 1..cards and cycle through kCards; from the ninth card on a round number is
    // appended, so card 9 reuses the first issuer and rate with the suffix 2.
    for (int i = 1; i <= m_size.cards; ++i) {
        const Card &card = kCards[(i - 1) % std::size(kCards)];
        const int round = (i - 1) / int(std::size(kCards));
        const QString name = QString::fromUtf16(card.name) + (round ? u' ' + QString::number(round + 1) : QString());
        if (!exec(q, {i, name, card.rate, u""_s, firstDay, setupStamp}))
            return false;
        // m_cardRates[code - 1] supplies the fee of card receipts in day().
        m_cardRates.push_back(card.rate);
        ++m_counts.cards;
    }

    // Suppliers come before the goods they deliver.
    if (!prepare(q, u"INSERT INTO 고객 (고객구분, 고객명, 고객약명, 초기미수금, 현재미수금, 초기포인트, 현재포인트, "
                    u"전화번호1, 전화번호2, 우편번호, 주소일반, 주소상세, 생일, 기념일, 음력여부, 대표자명, 사업자번호, "
                    u"업태, 종목, 메모, 등급, 바코드, 고객등록일자, 등록자리, 최종수정일) "
                    u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s))
        return false;
    // At least one supplier always exists, since products and restock index m_suppliers; after the
    // fifth firm the name gains a number, so i = 5 gives the first firm with 2.
    for (int i = 0; i < std::max(1, m_size.suppliers); ++i) {
        const QString firm = u"(주)"_s + QString::fromUtf16(kFirms[i % std::size(kFirms)])
                             + (i >= int(std::size(kFirms)) ? u' ' + QString::number(i / std::size(kFirms) + 1)
                                                            : QString());
        // Half the suppliers start owing between 10,000 and 500,000 won, written both as the
        // opening and as the current amount.
        const Won opening = chance(0.5) ? Won(between(1, 50)) * 10000 : 0;
        const QString registered = date(m_first.addDays(-between(1, 400)));
        if (!exec(q, {1, firm, QString::fromUtf16(kFirms[i % std::size(kFirms)]), money(opening), money(opening), 0, 0,
                      u"02-%1-%2"_s.arg(between(200, 999)).arg(between(1000, 9999)), u""_s, u""_s,
                      QString::fromUtf16(kTowns[below(std::size(kTowns))]), u""_s, u""_s, u""_s, 0, personName(),
                      u"%1-%2-%3"_s.arg(between(100, 999)).arg(between(10, 99)).arg(between(10000, 99999)),
                      u"도소매"_s, u"미용재료"_s, u""_s, 0, u""_s, registered, u"0"_s, setupStamp}))
            return false;
        // Codes come from lastInsertId, so the database assigns customer and supplier codes; the
        // in-memory balance starts at the opening amount.
        m_suppliers.push_back({q.lastInsertId().toInt(), opening, 0, registered});
        ++m_counts.suppliers;
    }

    // The walk-in customer takes the sales of people who leave no name.
    if (!exec(q, {0, u"비회원"_s, u"비회원"_s, 0, 0, 0, 0, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, 0, u""_s,
                  u""_s, u""_s, u""_s, u"이름 없는 손님"_s, 0, u""_s, date(m_first.addDays(-400)), u"0"_s, setupStamp}))
        return false;
    // The walk-in row must be m_customers[0], because pickCustomer returns 0 for walk-ins and
    // day() tests v.customer == 0.
    m_customers.push_back({q.lastInsertId().toInt(), 0, 0, date(m_first.addDays(-400))});
    ++m_counts.customers;

    // Six in ten customers were there before the first day; the rest join
    // evenly over the years.
    const int customers = std::max(1, m_size.customers);
    for (int i = 0; i < customers; ++i) {
        // With 1,000 customers, i = 800 has share 0.8 and joins halfway through the period, on day
        // 912 when m_days is 1826.
        const double share = double(i) / customers;
        const QDate joined = share < 0.6 ? m_first.addDays(-between(1, 720))
                                         : m_first.addDays(qint64((share - 0.6) / 0.4 * (m_days - 1)));
        const QString registered = date(joined);
        // About 8% start owing 5,000 to 100,000 won and 20% start with 100 to 3,000 points, both
        // also written as the current values.
        const Won opening = chance(0.08) ? Won(between(1, 20)) * 5000 : 0;
        const int points = chance(0.2) ? between(1, 30) * 100 : 0;
        const QString name = personName();
        const bool birthday = chance(0.5);
        // The short name is the name without its first character.
        if (!exec(q, {0, name, name.mid(1), money(opening), money(opening), points, points, mobile(),
                      chance(0.1) ? mobile() : u""_s, u""_s,
                      chance(0.3) ? QString::fromUtf16(kTowns[below(std::size(kTowns))]) : u""_s, u""_s,
                      birthday ? date(QDate(between(1955, 2012), between(1, 12), between(1, 28))) : u""_s, u""_s,
                      birthday && chance(0.1) ? 1 : 0, u""_s, u""_s, u""_s, u""_s, chance(0.05) ? u"펌 주기 3개월"_s : u""_s,
                      chance(0.1) ? 1 : 0, u""_s, registered, chance(0.1) ? u"1"_s : u"0"_s,
                      stamp(registered, between(10 * 60, 20 * 60))}))
            return false;
        m_customers.push_back({q.lastInsertId().toInt(), opening, points, registered});
        ++m_counts.customers;
    }

    if (!prepare(q, u"INSERT INTO 상품 (상품코드, 상품명, 판매단가, 매입단가, 단위, 포인트, 초기재고, 현재재고, 비재고여부, "
                    u"바코드, 메모, 상품등록일자, 등록자리, 최종수정일) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s))
        return false;
    int serviceCount = 0;
    int goodsCount = 0;
    // There are at least two products, so one service and one goods item always exist. Code 2 and
    // every multiple of 4 above 2 are goods, so codes 1..8 run service, goods, service, goods,
    // service, service, service, goods.
    for (int code = 1; code <= std::max(2, m_size.products); ++code) {
        // Every fourth product is goods on the shelf; the first two are one of each.
        const bool goods = code == 2 || (code > 2 && code % 4 == 0);
        int &n = goods ? goodsCount : serviceCount;
        const Item &item = goods ? kGoods[n % std::size(kGoods)] : kServices[n % std::size(kServices)];
        // The variant counts full passes through this kind's list, so the 21st service (n = 20) is
        // kServices[0] with variant 1.
        const int variant = goods ? n / int(std::size(kGoods)) : n / int(std::size(kServices));
        ++n;
        QString name = QString::fromUtf16(item.name);
        // Names stay unique however many products are asked for.
        if (variant > 0) {
            const char16_t *const *labels = goods ? kGoodsVariants : kServiceVariants;
            name += u' ' + QString::fromUtf16(labels[(variant - 1) % kVariantCount]);
            // From variant 9 on the labels repeat, so a round number follows: variant 9 gives
            // label 0 plus 2, and variant 17 gives label 0 plus 3.
            if (variant > kVariantCount)
                name += u' ' + QString::number((variant - 1) / kVariantCount + 1);
        }
        // Adds a tenth of the base price per step, with the step cycling 0 to 4 by variant % 5,
        // then rounds down to 1,000: base 18,000 at variant 2 gives 21,600, stored as 21,000.
        const Won price = (item.price + Won(variant % 5) * item.price / 10) / 1000 * 1000;
        // Goods are bought at 60% of the price rounded down to 100, so 21,000 gives 12,600;
        // services have no buy price.
        const Won buyPrice = goods ? price * 6 / 10 / 100 * 100 : 0;
        const double opening = goods ? between(10, 40) : 0;
        // Every product gets a supplier index, services included, though restock orders only
        // goods.
        const int supplier = below(int(m_suppliers.size()));
        // Product points are price / 100, only goods get a barcode and opening stock, and services
        // are flagged as not stocked.
        if (!exec(q, {code, name, double(price), double(buyPrice), QString::fromUtf16(item.unit), int(price / 100),
                      opening, opening, goods ? 0 : 1, goods ? u"880%1"_s.arg(code, 10, 10, QChar(u'0')) : u""_s, u""_s,
                      firstDay, u"0"_s, setupStamp}))
            return false;
        m_products.push_back({code, price, buyPrice, goods, opening, supplier});
        (goods ? m_goods : m_services).push_back(code - 1);
        ++m_counts.products;
    }

    // The shop itself, and points as a share of each sale.
    return prepare(q, u"INSERT INTO 사용자정보 (상호명, 대표자명, 사업자번호, 우편번호, 주소일반, 주소상세, 전화번호, "
                      u"팩스번호, 업태, 종목, 자료등록일자, 최종수정일) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s)
           && exec(q, {u"누리 헤어살롱"_s, u"한누리"_s, u"220-81-12345"_s, u"121-250"_s, u"서울시 마포구 연남동"_s,
                       u"1층"_s, u"02-333-1234"_s, u""_s, u"서비스"_s, u"미용업"_s, firstDay, setupStamp})
           && prepare(q, u"INSERT INTO 환경설정 (구분, 설정값) VALUES (?, ?)"_s)
           && exec(q, {u"포인트관리방식"_s, u"1"_s}) && exec(q, {u"포인트누적퍼센트"_s, u"1"_s});
}

int Writer::pickCustomer(int dayIndex)
{
    // 15% of visits are walk-ins, index 0.
    if (chance(0.15))
        return 0;
    const int customers = int(m_customers.size()) - 1;
    // Active customers grow from 60% on day 0 to all of them on the last day, following the same
    // schedule masterData uses for joining. Up to rounding, a visitor has therefore always joined
    // already; with 1,000 customers, day 912 of 1826 makes 799 active.
    const double share = 0.6 + 0.4 * double(dayIndex) / std::max(1, m_days - 1);
    // Kept to at least 1 so even a single customer can be picked. Raising a uniform draw to the
    // power 1.7 skews toward low indexes: a draw of 0.5 lands about 31% into the active range.
    const int active = std::clamp(int(customers * share), 1, customers);
    // Regulars (the early customers) come far more often.
    return 1 + std::min(active - 1, int(active * std::pow(unit(), 1.7)));
}

bool Writer::day(int dayIndex, const QDate &d)
{
    const QString today = date(d);
    // Only on the last day are some sale lines left not done.
    const bool lastDay = dayIndex == m_days - 1;
    // Restocking comes before the day's visits, every day except Sunday, so the day's sales see
    // the new stock.
    if (d.dayOfWeek() != Qt::Sunday && !restock(today))
        return false;
    // Suppliers are paid on the 10th of each month.
    if (d.day() == 10 && !paySuppliers(today))
        return false;

    // The day's line count: 30 lines per day on a Saturday (factor 1.3) with a middle draw of 0.5
    // gives 39, and never fewer than one.
    const int target = std::max(1, int(std::lround(m_size.saleLinesPerDay * kWeekday[d.dayOfWeek() - 1]
                                                   * (0.85 + 0.3 * unit()))));
    struct Visit {
        int minute;
        int customer;
        int lines;
    };
    std::vector<Visit> visits;
    for (int lines = 0; lines < target;) {
        // Each visit takes one to three lines, capped by what is left of the target, so the visits
        // add up to exactly target.
        const int n = std::min(target - lines, 1 + (chance(0.35) ? 1 : 0) + (chance(0.1) ? 1 : 0));
        // Visit times run from 10:00 to 20:30.
        visits.push_back({between(10 * 60, 20 * 60 + 30), pickCustomer(dayIndex), n});
        lines += n;
    }
    // Sorted so the day's rows are inserted in time order.
    std::sort(visits.begin(), visits.end(), [](const Visit &a, const Visit &b) { return a.minute < b.minute; });

    for (const Visit &v : visits) {
        Party &customer = m_customers[v.customer];
        const bool walkIn = v.customer == 0;
        const QString time = m_times[v.minute];
        const QString when = stamp(today, v.minute);
        const int staff = m_size.staff > 0 ? between(1, m_size.staff) : 0;
        const int category = chance(0.05) ? 1 : 0;

        // An old balance is often settled first, without a sale line.
        if (!walkIn && customer.balance > 0 && chance(0.6)) {
            // Settles the whole balance as a receipt of kind 0, with no card and no linked sale
            // line.
            if (!exec(m_receipt, {today, customer.code, 0, money(customer.balance), money(0), money(0), 0, 0, 0, u"외상 정리"_s, today,
                                  u"0"_s, when}))
                return false;
            customer.balance = 0;
            ++m_counts.receipts;
        }

        Won visitTotal = 0;
        // The id of the visit's first sale line; the visit's receipt links to it.
        qint64 firstLine = 0;
        for (int i = 0; i < v.lines; ++i) {
            int product = pickService();
            double quantity = 1;
            // Lines after the first are goods half the time, one or two units, but only while
            // stock covers them; otherwise the line stays a single service.
            if (i > 0 && chance(0.5) && !m_goods.empty()) {
                const int goods = m_goods[below(int(m_goods.size()))];
                quantity = chance(0.2) ? 2 : 1;
                if (m_products[goods].stock >= quantity)
                    product = goods;
                else
                    quantity = 1;
            }
            Product &p = m_products[product];
            // 10% of lines get a tenth off, rounded down to 1,000: 18,000 times 2 gives 3,000 off
            // and a total of 33,000.
            const Won discount = chance(0.1) ? p.price * Won(quantity) / 10 / 1000 * 1000 : 0;
            const Won total = p.price * Won(quantity) - discount;
            // Walk-ins earn no points; members earn total / 100.
            const int points = walkIn ? 0 : int(total / 100);
            const bool done = !(lastDay && chance(0.2));
            if (!exec(m_sale, {today, time, customer.code, p.code, quantity, double(p.price), money(discount), money(total),
                               category, staff, done ? 1 : 0, points, u""_s, today, u"0"_s, when}))
                return false;
            if (i == 0)
                firstLine = m_sale.lastInsertId().toLongLong();
            // Only goods track stock, and restock keeps it from running out.
            if (p.managed)
                p.stock -= quantity;
            // Every line adds to the balance, the walk-in's included; a paid visit takes the same
            // sum off again below.
            customer.balance += total;
            customer.points += points;
            visitTotal += total;
            ++m_counts.sales;
        }

        // Most pay at once; some leave it on account.
        if (!walkIn && chance(0.15))
            continue;
        // Kind 1 has 60% odds, otherwise 0. A member whose points, this visit's included, cover
        // the visit total pays with points (kind 2) 30% of the time.
        int kind = chance(0.6) ? 1 : 0;
        if (!walkIn && customer.points >= visitTotal && chance(0.3))
            kind = 2;
        // A 1,000 won discount goes on 3% of receipts over 10,000, never on a points payment.
        const Won discount = kind != 2 && visitTotal > 10000 && chance(0.03) ? 1000 : 0;
        const Won amount = visitTotal - discount;
        const int card = kind == 1 && m_size.cards > 0 ? between(1, m_size.cards) : 0;
        // The fee is rounded to the nearest won: 50,000 at 1.5% gives 750.
        const Won fee = card ? std::llround(double(amount) * m_cardRates[card - 1] / 100) : 0;
        const int usedPoints = kind == 2 ? int(amount) : 0;
        // The kind written is 1 whenever a card was drawn.
        if (!exec(m_receipt, {today, customer.code, card ? 1 : kind, money(amount), money(discount), money(fee), card, firstLine,
                              usedPoints, u""_s, today, u"0"_s, when}))
            return false;
        // Subtracting amount plus discount removes exactly the visit total, so a paid visit leaves
        // the balance where it was before its lines.
        customer.balance -= amount + discount;
        customer.points -= usedPoints;
        ++m_counts.receipts;
    }
    // The day's reservations come after its sales.
    return reservations(d, dayIndex);
}

bool Writer::restock(const QString &day)
{
    for (int index : m_goods) {
        Product &p = m_products[index];
        // Only goods under 6 units are reordered, 20 to 40 at a time, from the product's own
        // supplier.
        if (p.stock >= 6)
            continue;
        Party &supplier = m_suppliers[p.supplier];
        const double quantity = between(20, 40);
        // 5% of orders get a twentieth off, rounded down to 100: 12,600 times 30 is 378,000, which
        // gives 18,900 off.
        const Won discount = chance(0.05) ? p.buyPrice * Won(quantity) / 20 / 100 * 100 : 0;
        const Won total = p.buyPrice * Won(quantity) - discount;
        if (!exec(m_purchase, {day, supplier.code, p.code, quantity, double(p.buyPrice), money(discount), money(total), u""_s, day,
                               u"0"_s, stamp(day, 9 * 60 + 30)}))
            return false;
        p.stock += quantity;
        // The supplier's balance grows until paySuppliers pays it.
        supplier.balance += total;
        ++m_counts.purchases;
    }
    return true;
}

bool Writer::paySuppliers(const QString &day)
{
    for (Party &supplier : m_suppliers) {
        // Each supplier that is owed money is paid with 90% odds.
        if (supplier.balance <= 0 || !chance(0.9))
            continue;
        // Round sums, leaving the odd amount for next month.
        const Won amount = supplier.balance / 10000 * 10000;
        // 123,456 owed gives 120,000; a balance under 10,000 is skipped until it grows.
        if (amount <= 0)
            continue;
        // A discount may write off the leftover, up to 5,000: in that example it is 3,456, which
        // clears the balance.
        const Won discount = chance(0.1) ? std::min<Won>(supplier.balance - amount, 5000) : 0;
        // 30% of payments go by card when any cards exist.
        const int card = chance(0.3) && m_size.cards > 0 ? between(1, m_size.cards) : 0;
        if (!exec(m_payment, {day, supplier.code, card ? 1 : 0, money(amount), money(discount), card, u""_s, day, u"0"_s,
                              stamp(day, 19 * 60)}))
            return false;
        supplier.balance -= amount + discount;
        ++m_counts.payments;
    }
    return true;
}

bool Writer::reservations(const QDate &d, int dayIndex)
{
    // Returns without drawing anything when reservations are off.
    if (m_size.reservationsPerDay <= 0)
        return true;
    const QString day = date(d);
    // The count varies from 70% to 130% of the daily figure, rounded.
    const int count = std::max(0, int(std::lround(m_size.reservationsPerDay * (0.7 + 0.6 * unit()))));
    for (int i = 0; i < count; ++i) {
        // Half-hour slots from 10:00 to 19:30.
        const int slot = 10 * 60 + 30 * below(20);
        // The day index is clamped for the two future weeks, and the max with 1 keeps walk-ins out
        // of the book.
        const int customer = std::max(1, pickCustomer(std::min(dayIndex, m_days - 1)));
        const Product &p = m_products[pickService()];
        // Booked 0 to 10 days ahead and stamped on the booking day.
        const QString booked = date(d.addDays(-below(11)));
        if (!exec(m_reservation, {day, m_times[slot], m_customers[customer].code, p.code, 1.0, double(p.price),
                                  money(p.price), chance(0.05) ? 1 : 0, chance(0.2) ? u"전화 예약"_s : u""_s, booked,
                                  u"0"_s, stamp(booked, between(10 * 60, 20 * 60))}))
            return false;
        ++m_counts.reservations;
    }
    return true;
}

bool Writer::postTotals()
{
    QSqlQuery q;
    if (!prepare(q, u"UPDATE 고객 SET 현재미수금 = ?, 현재포인트 = ? WHERE 고객코드 = ?"_s))
        return false;
    // Overwrites the current balance and points of every customer and supplier with the totals
    // accumulated in memory.
    for (const std::vector<Party> *parties : {&m_customers, &m_suppliers}) {
        for (const Party &party : *parties) {
            if (!exec(q, {money(party.balance), party.points, party.code}))
                return false;
        }
    }
    if (!prepare(q, u"UPDATE 상품 SET 현재재고 = ? WHERE 상품코드 = ?"_s))
        return false;
    // Only goods carry stock; services keep their opening zero.
    for (const Product &p : m_products) {
        if (p.managed && !exec(q, {p.stock, p.code}))
            return false;
    }
    return true;
}

}

// Spreads a total over years of 365.25 days: 500,000 lines over 5 years is 500,000 / 1,826.25 ≈
// 273.8, so 274 per day and never fewer than 1; the other fields keep their defaults.
ShopSize ShopSize::withSaleLines(std::int64_t saleLines, int years)
{
    ShopSize size;
    size.years = std::max(1, years);
    const double days = size.years * 365.25;
    size.saleLinesPerDay = std::max(1, int(std::lround(double(saleLines) / days)));
    return size;
}

ShopGenerator::ShopGenerator(const ShopSize &size)
    : m_size(size)
{
}

bool ShopGenerator::generate(const QString &file, const QString &password, QString *error)
{
    // The schema is created in file, with the password, before any connection fills it.
    if (!Schema::createMainDatabase(file, password, error))
        return false;
    // A unique connection name, so generators in one process never share a connection.
    const QString name = u"shopgen-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = false;
    {
        // Kept inside the block so cn is destroyed before removeDatabase, which expects no copy of
        // the connection to remain.
        QSqlDatabase cn = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        cn.setDatabaseName(file);
        if (!cn.open()) {
            if (error)
                *error = cn.lastError().text();
        } else {
            // Relations enforced as in the program; a scratch file being
            // filled: nothing to protect until the end.
            ErrInfo session;
            DbEngine::setUpSession(cn, session);
            DbEngine::setScratchWrites(cn, DbEngine::Scratch::BulkFill);
            ok = fill(cn, error);
            // Statistics as a shop in use has them: the program refreshes
            // them as its connections close.
            QSqlError analyzed;
            // Statistics are gathered only after a successful fill, within Schema::kAnalysisLimit.
            if (ok && !DbEngine::analyze(cn, Schema::kAnalysisLimit, &analyzed)) {
                ok = false;
                if (error)
                    *error = analyzed.text();
            }
            cn.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

bool ShopGenerator::fill(const QSqlDatabase &cn, QString *error)
{
    // Counts are reset so a second fill starts from zero.
    m_counts = {};
    QSqlQuery q(cn);
    // BEGIN IMMEDIATE takes the write lock up front, and every row of the shop goes in this one
    // transaction.
    if (!q.exec(u"BEGIN IMMEDIATE"_s)) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    bool ok = false;
    {
        // Kept inside the block so the writer and its prepared queries are gone before COMMIT or
        // ROLLBACK runs.
        Writer writer(cn, m_size, m_counts);
        ok = writer.run(error);
    }
    if (ok && !q.exec(u"COMMIT"_s)) {
        ok = false;
        if (error)
            *error = q.lastError().text();
    }
    // A failure while writing or while committing rolls back every row written.
    if (!ok)
        QSqlQuery(cn).exec(u"ROLLBACK"_s);
    return ok;
}
