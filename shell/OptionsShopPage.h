#pragma once

#include "shell/OptionsPage.h"

#include <array>

class QLineEdit;
class QPushButton;

// The shop's own particulars: the row of 사용자정보, one box a column, and
// the postal-code search beside the postal-code box.
class OptionsShopPage : public OptionsPage
{
    Q_OBJECT
public:
    enum Group { grpShopInfo, groupCount };

    OptionsShopPage(int index, QWidget *parent);

    bool check() override;

    bool isPlainBox(const QObject *object) const override;
    bool enterPressed(QObject *box) override;
    bool isCheckedBox(const QObject *object) const override;
    bool boxAccepted(QWidget *box) override;

protected:
    void load() override;

private:
    void onPostKey();
    void onPostSearch();
    void LoadUserInfo();
    bool SaveUserInfo();
    int boxIndex(const QObject *object) const;

    std::array<QLineEdit *, 10> m_txtInput{};
    QPushButton *m_btnPost = nullptr;
};
