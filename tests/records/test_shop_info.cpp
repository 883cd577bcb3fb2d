// The shop's details without a window: a new shop has none, saving them
// registers the shop, and a table that cannot be read is told and counts
// as no details.

#include "records/modOption.h"
#include "tests/testkit/RecordFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace recordtest;

TEST_F(RecordTest, ShopInfoIsRegisteredOnceItsDetailsAreSaved)
{
    EXPECT_FALSE(ShopInfoRegistered()) << "a new shop";
    QStringList values(ShopInfoColumns().size(), QString());
    values[0] = u"누리 미용실"_s;
    ASSERT_TRUE(SaveShopInfo(values, u"저장 실패"_s));
    EXPECT_TRUE(ShopInfoRegistered());
    QStringList loaded;
    ASSERT_TRUE(LoadShopInfo(loaded));
    EXPECT_EQ(loaded.value(0), u"누리 미용실"_s);

    ASSERT_TRUE(exec(u"DROP TABLE 사용자정보"_s));
    msg.expect(u"MsgError"_s, u"자료를 찾는 중 오류가 발생했습니다."_s);
    EXPECT_FALSE(ShopInfoRegistered()) << "a table that cannot be read";
    EXPECT_EQ(msg.pending(), 0);
}
