/*
 * Checks the window registry, where pickers, edit dialogs, the post search and named windows each
 * get a factory, taking the parent widget, through their own setter. One factory of each sort is
 * registered; unregistered kinds and names must give null, while created windows carry their
 * factory's object name and parent. An empty factory drops a single entry, and
 * ClearWindowFactories drops the rest.
 */
#include "screenkit/WindowRegistry.h"
#include "tests/testkit/WithoutAccessCheck.h"

#include <QDialog>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct RegistryTest : ::testing::Test
{
    // Clearing after each test keeps one test's factories from answering in the next.
    void TearDown() override { ClearWindowFactories(); }
    // No database here to read the windows' rights from.
    WithoutAccessCheck noRights;
};

}

TEST_F(RegistryTest, EachRegistrationMakesItsOwnWindowAndAnEmptyFactoryRemovesIt)
{
    QWidget parent;
    SetPickerFactory(PickerKind::Client, [](QWidget *p) {
        auto *d = new QDialog(p);
        d->setObjectName(u"FrmClientSearch"_s);
        return d;
    });
    SetEditDialogFactory(EditDialogKind::Client, [](QWidget *p) {
        auto *d = new QDialog(p);
        d->setObjectName(u"FrmClientSub"_s);
        return d;
    });
    SetPostSearchFactory([](QWidget *p) {
        auto *d = new QDialog(p);
        d->setObjectName(u"FrmPost"_s);
        return d;
    });
    SetWindowFactory(u"FrmClient"_s, [](QWidget *p) {
        auto *w = new QWidget(p);
        w->setObjectName(u"FrmClient"_s);
        return w;
    });

    // Kinds never answer for one another.
    EXPECT_EQ(CreatePicker(PickerKind::Product, &parent), nullptr);
    EXPECT_EQ(CreateEditDialog(EditDialogKind::Product, &parent), nullptr);
    // No sale type admin factory is set here, so it also yields null.
    EXPECT_EQ(CreateSaleTypeAdmin(&parent), nullptr);
    EXPECT_FALSE(IsWindowRegistered(u"FrmProduct"_s));
    EXPECT_EQ(CreateRegisteredWindow(u"FrmProduct"_s, &parent), nullptr);

    // Declared after parent, these pointers are destroyed first, and deleting a Qt child detaches
    // it from its parent, so each window is freed once.
    const std::unique_ptr<QDialog> picker(CreatePicker(PickerKind::Client, &parent));
    const std::unique_ptr<QDialog> dialog(CreateEditDialog(EditDialogKind::Client, &parent));
    const std::unique_ptr<QDialog> post(CreatePostSearch(&parent));
    const std::unique_ptr<QWidget> list(CreateRegisteredWindow(u"FrmClient"_s, &parent));
    ASSERT_TRUE(picker && dialog && post && list);
    EXPECT_EQ(picker->objectName(), u"FrmClientSearch"_s);
    EXPECT_EQ(dialog->objectName(), u"FrmClientSub"_s);
    EXPECT_EQ(post->objectName(), u"FrmPost"_s);
    EXPECT_EQ(list->objectName(), u"FrmClient"_s);
    EXPECT_EQ(list->parentWidget(), &parent);
    EXPECT_TRUE(IsWindowRegistered(u"FrmClient"_s));

    // An empty function removes the entry: the picker then yields null and the name no longer
    // counts as registered.
    SetPickerFactory(PickerKind::Client, {});
    SetWindowFactory(u"FrmClient"_s, {});
    EXPECT_EQ(CreatePicker(PickerKind::Client, &parent), nullptr);
    EXPECT_FALSE(IsWindowRegistered(u"FrmClient"_s));
    // The post search and client edit dialog factories stay set until this call.
    ClearWindowFactories();
    EXPECT_EQ(CreatePostSearch(&parent), nullptr);
    EXPECT_EQ(CreateEditDialog(EditDialogKind::Client, &parent), nullptr);
}
