/*
 * Reads and writes per-user settings under the program's title, loads the shop options the counter
 * needs into program-wide values, and stores the database folder with its main file. ReadOptions
 * reads numbers through readWhole, which refuses values too large for their target, then converts
 * clear passwords before reading the administrator's password.
 */
#include "shell/modOptions.h"

#include "platform/Registry.h"
#include "records/modConvert.h"
#include "records/modOption.h"
#include "screenkit/modMsgBox.h"
#include "shell/Globals.h"
#include "shell/modAuthority.h"

using namespace Qt::StringLiterals;

namespace {

QString appName()
{
    // Before g_sAppTitle is set, settings are read and written under kAppTitle.
    return g_sAppTitle.isEmpty() ? kAppTitle : g_sAppTitle;
}

// Reads one option as a whole number into its value; false when it does not fit.
template<typename T>
bool readWhole(const QString &key, const QString &defaultValue, T &target)
{
    // ValNumber turns the text into a number, and ToWholeNumber gives nothing when it does not fit
    // T, so a stored "99999" for a small target fails here.
    const std::optional<T> value = ToWholeNumber<T>(ValNumber(GetOption(key, defaultValue)));
    if (!value)
        return false;
    target = *value;
    return true;
}

}

QString GetAppSetting(const QString &key, const QString &defaultValue, const QString &section)
{
    return GetSetting(appName(), section, key, defaultValue);
}

bool SaveAppSetting(const QString &key, const QString &value, const QString &section)
{
    return SaveSetting(appName(), section, key, value);
}

bool ReadOptions()
{
    // The chain stops at the first value that does not fit, leaving the later values as they were;
    // the percent lambda always returns true because that value gets no range check.
    const bool ok = readWhole(u"수량소수점적용"_s, u"0"_s, g_iQtyDecPlaces)
                    && readWhole(u"단가소수점적용"_s, u"0"_s, g_iPriceDecPlaces)
                    && readWhole(u"DC입력방식"_s, u"0"_s, g_lDCInputMode)
                    && readWhole(u"기본판매구분"_s, u"0"_s, g_lDefaultSaleType)
                    && readWhole(u"기본커서위치"_s, u"0"_s, g_lDefaultCursor)
                    && readWhole(u"담당자자동팝업"_s, u"0"_s, g_iAutoShowCharge)
                    && readWhole(u"포인트관리방식"_s, u"0"_s, g_lPointMode)
                    && [] { g_dPointPercent = ValNumber(GetOption(u"포인트누적퍼센트"_s, u"0"_s)); return true; }()
                    && readWhole(u"포인트사용방식"_s, u"0"_s, g_lPointUseMode)
                    && readWhole(u"포인트사용값"_s, u"1"_s, g_lPointUseValue);
    if (!ok) {
        // Shown as "Error 6 (오버플로) in procedure ReadOptions of Module modMain".
        ShowUnexpectedError(kErrOverflow, u"ReadOptions"_s, u"modMain"_s);
        return false;
    }
    // Clear passwords of an earlier version become records; a failure leaves
    // them for the next start and does not stop this one.
    ConvertClearPasswords();
    // Read after the conversion, so that the value read is the converted record when the
    // conversion worked.
    g_sAdminPWD = GetOption(kAdminPasswordKey, QString());
    return true;
}

void SetDBPath(const QString &folder)
{
    g_sDBPath = folder;
    SaveAppSetting(u"DB경로"_s, folder);
    // Example: folder ".../DBS" gives ".../DBS/" followed by kMainDBFileName; both the folder and
    // the file are stored.
    g_sDBMainFile = folder + u'/' + kMainDBFileName;
    SaveAppSetting(u"DataBaseMain"_s, g_sDBMainFile);
}

bool IsBarcodeUse()
{
    // Only an exact "1" switches barcode input on; a missing setting reads as "0".
    return GetAppSetting(u"BarcodeUse"_s, u"0"_s, u"Registration"_s) == u"1"_s;
}
