// Password records at the strength the program makes them. The test kit
// lowers the default strength for every other test; this is the one test that
// hashes at full strength.

#include "platform/PasswordRecord.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

int iterationsOf(const QString &record)
{
    return record.split(u'$').value(1).toInt();
}

// Puts the test kit's lowered strength back when the test ends.
class DefaultStrength
{
public:
    explicit DefaultStrength(int iterations)
        : m_kept(PasswordRecord::defaultIterations())
    {
        PasswordRecord::setDefaultIterations(iterations);
    }
    ~DefaultStrength() { PasswordRecord::setDefaultIterations(m_kept); }

private:
    int m_kept;
};

}

TEST(PasswordRecordStrength, RecordsTakeTheDefaultStrengthAndTheProgramsIsFull)
{
    // What the kit sets is what a caller that leaves the strength out gets.
    {
        DefaultStrength lowered(1200);
        const QString record = PasswordRecord::make(u"관리자"_s);
        EXPECT_EQ(iterationsOf(record), 1200);
        EXPECT_TRUE(PasswordRecord::verify(u"관리자"_s, record));
    }

    DefaultStrength program(PasswordRecord::kDefaultIterations);
    const QString record = PasswordRecord::make(u"비밀'번호;"_s);
    EXPECT_EQ(iterationsOf(record), 600000);
    EXPECT_TRUE(PasswordRecord::verify(u"비밀'번호;"_s, record));
    EXPECT_FALSE(PasswordRecord::verify(u"비밀'번호"_s, record));
}
