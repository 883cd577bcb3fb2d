#pragma once

#include "records/Money.h"
#include "tests/testkit/MsgResponder.h"

#include <QString>
#include <QVariantList>
#include <cstdint>
#include <random>
#include <vector>

class CPayment;
class CReceive;

// Drives the transaction records the way the windows do, at random but
// reproducibly (one seed, one sequence), and queues the answers to the
// questions the records will ask: sale lines, receipts, payments, purchase
// rows, opening-value changes of parties and products, and operations that
// must be refused whole.
class RandomShop
{
public:
    RandomShop(MsgResponder &msg, std::uint32_t seed);

    // Makes the parties, products and card company the operations use.
    bool createShop();
    // Takes them from a database that createShop filled (another process).
    bool loadShop();

    // One random operation; its description. ok is false when a record
    // operation that should have succeeded failed, or one that must be
    // refused was not (or was not told exactly once).
    QString step(bool &ok);

    std::vector<int> customers;
    std::vector<int> suppliers;
    std::vector<int> products;   // 0 (none) first
    int ghost = -1;              // a customer code with no row
    int card = -1;

private:
    int uniform(int lo, int hi);
    bool coin(int percent = 50);
    template<typename T>
    T pick(const std::vector<T> &v)
    {
        return v[size_t(uniform(0, int(v.size()) - 1))];
    }
    std::vector<int> codes(const QString &sql, const QVariantList &params = {});
    double quantity();
    Money amount();
    QString day();

    void fillReceipt(CReceive &r, int client);
    void fillPayment(CPayment &p, int client);

    QString insertSale(bool &ok);
    QString editSale(bool &ok);
    QString deleteSale(bool &ok);
    QString newReceipt(bool &ok);
    QString editReceipt(bool &ok);
    QString deleteReceipt(bool &ok);
    QString newPayment(bool &ok);
    QString editPayment(bool &ok);
    QString deletePayment(bool &ok);
    QString addPurchase(bool &ok);
    QString removePurchase(bool &ok);
    QString changePartyOpening(bool &ok);
    QString changeProductOpening(bool &ok);
    QString refusedOperation(bool &ok);

    MsgResponder &m_msg;
    std::mt19937 m_rng;
};
