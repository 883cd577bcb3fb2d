#pragma once

#include "shell/OptionsPage.h"

#include <array>

class QLineEdit;
class QPushButton;

// The login and administrator passwords, each typed twice, and the way to
// the access rights.
class OptionsPasswordsPage : public OptionsPage
{
    Q_OBJECT
public:
    enum Group { grpLoginPassword, grpAdminPassword, groupCount };

    OptionsPasswordsPage(int index, QWidget *parent);

    // Both pairs must match before either is stored.
    bool check() override;

    bool isPlainBox(const QObject *object) const override;

    // Puts the cursor into the first box, once the page has asked for the
    // administrator password.
    void enter();

protected:
    void load() override;

private:
    void onAuthority();

    std::array<QLineEdit *, 4> m_txtPWD{};
    QPushButton *m_cmdAuthority = nullptr;
};
