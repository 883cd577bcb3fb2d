/*
 * Keeps one factory for each of the two windows in function-local statics, created on first use.
 * The Set functions replace a factory, and the Create functions call it, returning nullptr while
 * it is empty.
 */
#include "shell/OptionsWindowRegistry.h"

namespace {

OptionsWindowFactory &postSearchFactory()
{
    static OptionsWindowFactory factory;
    return factory;
}

OptionsWindowFactory &saleTypeAdminFactory()
{
    static OptionsWindowFactory factory;
    return factory;
}

}

void SetPostSearchFactory(OptionsWindowFactory factory)
{
    postSearchFactory() = std::move(factory);
}

void SetSaleTypeAdminFactory(OptionsWindowFactory factory)
{
    saleTypeAdminFactory() = std::move(factory);
}

QDialog *CreatePostSearch(QWidget *parent)
{
    return postSearchFactory() ? postSearchFactory()(parent) : nullptr;
}

QDialog *CreateSaleTypeAdmin(QWidget *parent)
{
    return saleTypeAdminFactory() ? saleTypeAdminFactory()(parent) : nullptr;
}
