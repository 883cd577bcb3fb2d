#pragma once

#include <QString>
#include <functional>
#include <memory>

// The print component: created once at start, initialised with the program
// title, used by the list and report windows to print a grid.
class SpreadPrinter
{
public:
    SpreadPrinter() = default;
    virtual ~SpreadPrinter() = default;

    void Init(const QString &appTitle) { m_title = appTitle; m_initialised = true; }
    bool isInitialised() const { return m_initialised; }
    QString appTitle() const { return m_title; }

private:
    QString m_title;
    bool m_initialised = false;
};

// Creates the print component. A factory set by a test can refuse (return
// nullptr) to stand for a component that cannot be created.
std::unique_ptr<SpreadPrinter> CreateSpreadPrinter();
void SetSpreadPrinterFactory(std::function<std::unique_ptr<SpreadPrinter>()> factory);
