#include "platform/SpreadPrinter.h"

namespace {
std::function<std::unique_ptr<SpreadPrinter>()> s_factory;
}

std::unique_ptr<SpreadPrinter> CreateSpreadPrinter()
{
    if (s_factory)
        return s_factory();
    return std::make_unique<SpreadPrinter>();
}

void SetSpreadPrinterFactory(std::function<std::unique_ptr<SpreadPrinter>()> factory)
{
    s_factory = std::move(factory);
}
