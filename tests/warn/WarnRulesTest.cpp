// The rules of warning without a mail server: who is warned or deleted when, what the settings
// accept, what the message holds, and what "warned.log" gives back.
#include <filesystem>
#include <functional>
#include <map>

#include <gtest/gtest.h>

#include "dormix/quarantine/GraceDays.h"
#include "dormix/quarantine/QuarantineEntry.h"
#include "dormix/scan/JudgeAccounts.h"
#include "dormix/warn/RunWarnings.h"
#include "dormix/warn/UtcTime.h"
#include "dormix/warn/WarnDecision.h"
#include "dormix/warn/WarnPlan.h"
#include "dormix/warn/WarnSettings.h"
#include "dormix/warn/WarnedLog.h"
#include "dormix/warn/WarningMessage.h"
#include "platform/Clock.h"
#include "platform/FaultInjection.h"
#include "tests/support/TempDir.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

constexpr std::int32_t kDays = 30;
constexpr std::int32_t kWarnDays = 7;

TEST(WarnDecision, WarnsOnceThenDeletesOnlyAfterTheWarningDays) {
    const std::time_t now = LocalDayOf(std::time(nullptr)) + 13 * 3600;  // today at about 13:00
    const std::time_t today = LocalDayOf(now);
    const auto daysAgo = [&](int n) { return AddDays(today, -n); };
    struct Case {
        int logonDaysAgo;
        std::optional<int> warnedDaysAgo;
        bool isProtected;
        WarnAction action;
        int goesInDays;  // from today
    };
    const Case cases[] = {
        {10, std::nullopt, false, WarnAction::Keep, 21},
        {23, std::nullopt, false, WarnAction::Keep, 8},   // exactly T - W days: not yet
        {24, std::nullopt, false, WarnAction::Warn, 7},
        {40, std::nullopt, false, WarnAction::Warn, 7},   // dormant but never warned: warned, kept
        {40, 3, false, WarnAction::Keep, 4},
        {40, 7, false, WarnAction::Delete, 0},
        {40, 45, false, WarnAction::Warn, 7},             // warned before the last logon: starts over
        {40, 40, false, WarnAction::Warn, 7},             // warned on the day of the last logon
        {25, 10, false, WarnAction::Keep, 6},             // warning old enough, but not dormant yet
        {40, std::nullopt, true, WarnAction::Keep, -9},   // protected: never warned
        {40, -3, false, WarnAction::Warn, 7},             // dated ahead of the clock: counts as not sent
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logonDaysAgo);
        std::optional<std::time_t> warned;
        if (c.warnedDaysAgo) warned = daysAgo(*c.warnedDaysAgo) + 10 * 3600;
        const WarnDecision d = DecideWarning(daysAgo(c.logonDaysAgo), kDays, kWarnDays, warned, now, c.isProtected);
        EXPECT_EQ(d.action, c.action);
        if (c.action != WarnAction::Delete) {
            EXPECT_EQ(LocalDayOf(d.goesOn), AddDays(today, c.goesInDays));
        }
    }
    EXPECT_NE(WarnDaysRefusal(7, 7), nullptr);
    EXPECT_EQ(WarnDaysRefusal(8, 7), nullptr);

    // The plan and the run's report name a warning dated ahead of the clock.
    const std::time_t ahead = now + 3 * 86400;
    WarnedLog log;
    log.aheadOfClock["ann"] = ahead;
    std::vector<AccountJudgement> accounts = {
        {"/u/616E6E", "ann", Verdict::Dormant, LogReason::NoUserIni, daysAgo(40), 40, ""}};
    const std::vector<WarnStep> steps = PlanWarnings(accounts, kDays, kWarnDays, log, now);
    EXPECT_EQ(accounts[0].verdict, Verdict::Kept);
    EXPECT_EQ(accounts[0].warning, "to be warned by mail; goes on " + LogonDateText(AddDays(today, 7)) +
                                       "; its warning dated " + UtcStampText(ahead) + " lies ahead of the clock");
    const std::string heading = "1 warning(s) in warned.log are dated ahead of the clock and count as not sent:";
    EXPECT_EQ(AheadOfClockText(accounts, steps, "warned.log", 5), heading + "\nann: " + UtcStampText(ahead));
    EXPECT_EQ(AheadOfClockText(accounts, steps, "warned.log", 0), heading + "\n... and 1 more");
}

// Day values at and past their bounds: a setting above 36,500 days is refused like any bad value,
// and no threshold makes a sum of days overflow.
TEST(WarnDecision, DayValuesAtTheirBoundsAreCheckedAndNeverOverflow) {
    struct Setting {
        const char* text;
        std::optional<int> days;
    };
    const Setting settings[] = {{"36500", 36500}, {"36501", std::nullopt}, {"99999", std::nullopt},
                                {"2147483647", std::nullopt}, {"4294967296", std::nullopt}};
    for (const Setting& c : settings) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseGraceDays(c.text), c.days);
        const WarnSettingsReading r = ParseWarnSettings(
            [&](const char* key) { return std::string(key) == "WARNDAYS" ? std::string(c.text) : std::string(); });
        if (c.days) {
            EXPECT_EQ(r.settings.warnDays, *c.days);
        } else {
            EXPECT_EQ(r.problem, std::string("WARNDAYS in section DORMIX of VELTA.INI takes a whole number of days up to "
                                             "36500, not \"") + c.text + "\". Nothing was deleted.");
        }
    }
    EXPECT_EQ(GraceDaysUnreadableText("36501"), "The grace period (GRACEDAYS in section DORMIX of VELTA.INI) must be a "
                                                "whole number of days up to 36500, 0 for none, not \"36501\". Nothing "
                                                "was deleted.");
    const std::time_t now = std::time(nullptr);
    const std::optional<std::time_t> purged = PurgeDay(DayOfRun(now), kMaxSettingDays);
    ASSERT_TRUE(purged.has_value());
    EXPECT_GT(*purged, AddDays(LocalDayOf(now), 36000));

    // The threshold itself is bounded only by its 32 bits.
    const std::time_t lastLogon = AddDays(LocalDayOf(now), -40);
    for (const auto& [days, action] : {std::pair{INT32_MAX, WarnAction::Keep}, std::pair{INT32_MAX - 1, WarnAction::Keep},
                                       std::pair{kMaxSettingDays + 1, WarnAction::Warn}}) {
        SCOPED_TRACE(days);
        EXPECT_EQ(WarnDaysRefusal(days, kMaxSettingDays), nullptr);
        const WarnDecision d = DecideWarning(lastLogon, days, kMaxSettingDays, std::nullopt, now, false);
        EXPECT_EQ(d.action, action);
#ifndef _WIN32  // Windows' calendar ends in the year 3000: the day cannot be told there
        EXPECT_GT(d.goesOn, AddDays(LocalDayOf(now), 36000));
#endif
    }
}

// A sender that takes every message and counts them, and a run that is never stopped.
struct CountingSender : MailSender, ScanProgress {
    explicit CountingSender(int& sent) : sent(sent) {}
    SendResult send(const std::string&, const std::string&, const std::string&) override {
        return {++sent > 0, "250 OK", false};
    }
    void deleting(int, int, const std::string&) override {}
    bool stopRequested() override { return false; }
    int& sent;
};

// The warnings go after the question and the deletions: a user who logged on since the plan is
// not warned, since the account is no longer the one judged.
TEST(RunWarnings, AUserWhoLoggedOnSinceThePlanIsNotWarned) {
    for (const bool loggedOn : {false, true}) {
        TempDir dir;
        const std::string folder = dir.file("velta/user/616E6E");  // ann's
        for (const char* made : {"velta/user/616E6E", "velta/Log", "windows"}) fs::create_directories(dir.file(made));
        WriteBytes(dir.file("windows/VELTA.INI"), "[DORMIX]\r\nWARNDAYS=7\r\nSMTP=smtp://127.0.0.1:25\r\n"
                                                  "MAILFROM=postmaster@example.org\r\nMAILDOMAIN=example.org\r\n");
        const ScopedEnv windir("WINDIR", dir.file("windows"));
        const std::time_t now = LocalDayOf(std::time(nullptr)) + 13 * 3600;
        const auto logOn = [&](int daysAgo) {
            const std::string day = platform::LocalTimeText(AddDays(LocalDayOf(now), -daysAgo), "%Y/%m/%d");
            WriteBytes(folder + "/user.ini", "[PROGRAM]\r\nLASTLOGON=" + day + "\r\n");
        };
        logOn(40);
        int sent = 0;
        CountingSender progress(sent);
        RunWarnings warnings([&](const WarnSettings&) { return std::make_unique<CountingSender>(sent); });
        ASSERT_EQ(warnings.prepare(dir.file("velta"), kDays, now), "");
        std::vector<AccountJudgement> accounts{JudgeAccount(folder, kDays, now)};
        warnings.plan(accounts, now);
        if (loggedOn) logOn(0);

        EXPECT_EQ(warnings.send(now, progress).warnedCount(), loggedOn ? 0 : 1) << loggedOn;
        EXPECT_EQ(sent, loggedOn ? 0 : 1);
    }
}

TEST(WarnSettings, OffWithoutWarnDaysAndRefusedWhenNoWarningCouldBeSent) {
    TempDir dir;
    WriteBytes(dir.file("warn.txt"), "Subject: Bye %USER%\r\n\r\nGone on %DATE%.\r\n");
    const std::string full(259, 'x');
    struct Case {
        std::map<std::string, std::string> values;
        std::int32_t warnDays;
        const char* problem;  // the start of the refusal; "" for none
    };
    const std::map<std::string, std::string> good = {
        {"WARNDAYS", "14"}, {"SMTP", "smtp://127.0.0.1:25"}, {"MAILFROM", "postmaster@example.org"},
        {"MAILDOMAIN", "example.org"}, {"WARNTEXT", dir.file("warn.txt")}};
    const auto with = [&](const std::string& key, const std::string& value) {
        auto values = good;
        values[key] = value;
        return values;
    };
    const Case cases[] = {
        {{}, 0, ""},
        {with("WARNDAYS", "0"), 0, ""},
        {good, 14, ""},
        {with("WARNDAYS", "2 weeks"), 0, "WARNDAYS in section DORMIX of VELTA.INI takes a whole number"},
        {with("WARNDAYS", "-3"), 0, "WARNDAYS in section DORMIX of VELTA.INI takes a whole number"},
        {with("SMTP", "http://127.0.0.1"), 14, "SMTP in section DORMIX of VELTA.INI must name"},
        {with("SMTP", "smtp://dormix:secret@127.0.0.1:25"), 14,
         "SMTP in section DORMIX of VELTA.INI takes no user or password: give them as SMTPUSER and SMTPPASSWORD."},
        {with("SMTP", "smtps://dormix@127.0.0.1"), 14, "SMTP in section DORMIX of VELTA.INI takes no user"},
        {with("MAILFROM", "post master@example.org"), 14, "MAILFROM in section DORMIX"},
        {with("MAILDOMAIN", "example.org>"), 14, "MAILDOMAIN in section DORMIX"},
        {with("SMTPPASSWORD", full), 14, "SMTPPASSWORD in section DORMIX of VELTA.INI is too long"},
        {with("WARNTEXT", dir.file("missing.txt")), 14, "The warning text "},
        {with("SMTPCAFILE", dir.path().string()), 14, "The certificate file "},
    };
    for (const Case& c : cases) {
        const WarnSettingsReading r = ParseWarnSettings([&](const char* key) {
            const auto found = c.values.find(key);
            return found == c.values.end() ? std::string() : found->second;
        });
        EXPECT_EQ(r.settings.warnDays, c.warnDays);
        EXPECT_EQ(r.problem.rfind(c.problem, 0), 0u) << r.problem;
        if (*c.problem) {
            EXPECT_NE(r.problem.find("Nothing was deleted."), std::string::npos);
        } else if (c.warnDays) {
            EXPECT_EQ(r.settings.warnText, ReadBytes(dir.file("warn.txt")));
        }
    }
}

// The password kept out of the settings file: the first line of a file that only its owner can
// read; a file that others can read is refused, and a settings file that holds the password and
// others can read is named once.
TEST(WarnSettings, APasswordFileIsReadOnlyWhenNoOtherUserCanReadIt) {
    TempDir dir;
    const std::string file = dir.file("password"), settingsFile = dir.file("VELTA.INI"), blank = dir.file("blank"),
                      theirs = dir.file("theirs"), other = dir.file("other");
    for (const std::string& path : {file, theirs, other}) WriteBytes(path, "s3cret;x\r\nsecond line\r\n");
    WriteBytes(blank, "\r\ns3cret\r\n");
    WriteBytes(settingsFile, "[DORMIX]\r\n");
    const std::map<std::string, std::string> base = {{"WARNDAYS", "14"}, {"SMTP", "smtp://127.0.0.1:25"},
                                                     {"MAILFROM", "postmaster@example.org"}, {"SMTPUSER", "dormix"}};
    struct Case {
        const char* what;
        std::map<std::string, std::string> values;
        fs::perms passwordMode, settingsMode;
        const char* password;
        std::string problem;  // "" for none
        bool notice;
        bool asRoot = false;                // only root can give a file to another user
        std::function<void()> meanwhile{};  // once the password file is open
    };
    const fs::perms owner = fs::perms::owner_read | fs::perms::owner_write;
    for (const std::string& path : {blank, theirs, other}) fs::permissions(path, owner);
#ifndef _WIN32
    const bool root = ::geteuid() == 0;
    ASSERT_TRUE(!root || ::chown(theirs.c_str(), 65534, 65534) == 0);
#endif
    const std::string cannotRead = "The password file " + dir.file("missing") +
                                   " (SMTPPASSWORDFILE in section DORMIX of VELTA.INI) cannot be read: ";
    const std::string readable = " can be read by other users; allow only its owner (chmod 600). Nothing was deleted.";
    const Case cases[] = {
        {"its owner's file", {{"SMTPPASSWORDFILE", file}}, owner, owner, "s3cret;x", "", false},
        {"missing", {{"SMTPPASSWORDFILE", dir.file("missing")}}, owner, owner, "", cannotRead, false},
        {"both", {{"SMTPPASSWORDFILE", file}, {"SMTPPASSWORD", "x"}}, owner, owner, "x",
         "SMTPPASSWORD and SMTPPASSWORDFILE in section DORMIX of VELTA.INI are both set: keep one. Nothing was deleted.",
         false},
        {"in the settings file, its owner's", {{"SMTPPASSWORD", "x"}}, owner, owner, "x", "", false},
        {"an empty first line", {{"SMTPPASSWORDFILE", blank}}, owner, owner, "", "The password file " + blank +
         " (SMTPPASSWORDFILE in section DORMIX of VELTA.INI) holds no password on its first line. Nothing was deleted.", false},
#ifndef _WIN32  // who may read a file there is its access list's
        {"group", {{"SMTPPASSWORDFILE", file}}, owner | fs::perms::group_read, owner, "", file + readable, false},
        {"everyone", {{"SMTPPASSWORDFILE", file}}, owner | fs::perms::others_read, owner, "", file + readable, false},
        {"another user's", {{"SMTPPASSWORDFILE", theirs}}, owner, owner, "", theirs +
         " belongs to another user; give it to the user who runs dormix (chown). Nothing was deleted.", false, true},
        {"in a settings file others read", {{"SMTPPASSWORD", "x"}}, owner, owner | fs::perms::others_read, "x", "", true},
        {"... with the warnings off", {{"SMTPPASSWORD", "x"}, {"WARNDAYS", "0"}}, owner, owner | fs::perms::others_read,
         "", "", true},
        {"a file beside a settings file others read", {{"SMTPPASSWORDFILE", file}}, owner,
         owner | fs::perms::others_read, "s3cret;x", "", false},
        {"its own file put in place of one everyone reads", {{"SMTPPASSWORDFILE", file}}, owner | fs::perms::others_read,
         owner, "", file + readable, false, false, [&] { fs::rename(other, file); }},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
#ifndef _WIN32
        if (c.asRoot && !root) continue;
#endif
        fs::permissions(file, c.passwordMode);
        fs::permissions(settingsFile, c.settingsMode);
        auto values = base;
        for (const auto& [key, value] : c.values) values[key] = value;
        platform::fault::AfterOpenRead(c.meanwhile);
        const WarnSettingsReading r = ParseWarnSettings(
            [&](const char* key) {
                const auto found = values.find(key);
                return found == values.end() ? std::string() : found->second;
            },
            settingsFile);
        EXPECT_EQ(r.problem.rfind(c.problem, 0), 0u) << r.problem;
        EXPECT_EQ(r.problem.empty(), c.problem.empty()) << r.problem;
        if (c.problem.empty()) {
            EXPECT_EQ(r.settings.smtpPassword, c.password);
        }
        EXPECT_EQ(r.notice, c.notice ? "VELTA.INI (" + settingsFile + ") holds SMTPPASSWORD and can be read by other "
                                       "users; put the password in a file that only its owner can read and name it "
                                       "in SMTPPASSWORDFILE."
                                     : "");
    }
}

TEST(WarningMessage, AProperMessageThatNoNameCanAddAHeaderTo) {
    EXPECT_EQ(UserAddress("ann", "example.org"), "ann@example.org");
    EXPECT_EQ(UserAddress("bob@other.org", "example.org"), "bob@other.org");
    for (const char* bad : {"ann\r\nBcc: eve@evil.org", "a b", "<ann>", "ann,eve@evil.org", ""}) {
        EXPECT_EQ(UserAddress(bad, "example.org"), std::nullopt) << bad;
    }
    EXPECT_EQ(UserAddress("ann", ""), std::nullopt);

    const std::time_t day = LocalDayOf(std::time(nullptr));
    const WarningFacts facts{"J\xC3\xBCrgen\r\nBcc: eve@evil.org", "juergen@example.org", AddDays(day, -40),
                             AddDays(day, 7), 7};
    const WarningText builtIn = FillWarningText("", facts);
    const std::string message = ComposeWarning("postmaster@example.org", facts, builtIn, day, "dormix.1.2");
    const std::string headers = message.substr(0, message.find("\r\n\r\n") + 2);
    std::size_t start = 0;
    for (std::size_t end = headers.find("\r\n"); end != std::string::npos; end = headers.find("\r\n", start)) {
        const std::string line = headers.substr(start, end - start);
        start = end + 2;
        const std::string name = line.substr(0, line.find(':'));
        const bool known = line[0] == ' ' || name == "Date" || name == "From" || name == "To" || name == "Subject" ||
                           name == "Message-ID" || name == "MIME-Version" || name == "Content-Type" ||
                           name == "Content-Transfer-Encoding" || name == "Auto-Submitted";
        EXPECT_TRUE(known) << line;
        EXPECT_LE(line.size(), 76u) << line;
    }
    EXPECT_NE(headers.find("Subject: =?UTF-8?B?"), std::string::npos) << headers;
    EXPECT_NE(headers.find("Message-ID: <dormix.1.2@example.org>"), std::string::npos);
    EXPECT_NE(headers.find("Content-Type: text/plain; charset=UTF-8"), std::string::npos);
    EXPECT_NE(headers.find("Content-Transfer-Encoding: quoted-printable"), std::string::npos);
    EXPECT_NE(message.find("account J=C3=BCrgen\\x0D\\x0ABcc: eve@"), std::string::npos) << message;

    const WarningText own = FillWarningText("Subject: Bye %USER%\n\nGone on %DATE%, in %DAYS% days.\n", facts);
    EXPECT_EQ(own.body, "Gone on " + LogonDateText(AddDays(day, 7)) + ", in 7 days.\n");
    EXPECT_EQ(FillWarningText("Gone %USER%\n", facts).subject, builtIn.subject);
}

std::string FromBase64(const std::string& text) {
    static const std::string kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    std::uint32_t group = 0;
    int bits = 0;
    for (const char c : text) {
        if (c == '=') break;
        group = (group << 6) | static_cast<std::uint32_t>(kDigits.find(c));
        if ((bits += 6) >= 8) bytes += static_cast<char>((group >> (bits -= 8)) & 0xFF);
    }
    return bytes;
}

// Each encoded word of a Subject header decoded on its own; nothing when the header is plain.
std::vector<std::string> SubjectWords(const std::string& message) {
    const std::size_t start = message.find("\r\nSubject: ") + 11;
    std::string header = message.substr(start, message.find("\r\nMessage-ID:") - start);
    std::vector<std::string> words;
    for (std::size_t at = header.find("=?UTF-8?B?"); at != std::string::npos; at = header.find("=?UTF-8?B?", at + 1)) {
        const std::size_t end = header.find("?=", at + 10);
        words.push_back(FromBase64(header.substr(at + 10, end - at - 10)));
    }
    return words;
}

// What would read as something else is encoded: a subject that holds "=?" (an encoded word to a
// reader), a UTF-8 character that an encoded word would split, a blank at a body line's end
// (which mail transports drop).
TEST(WarningMessage, EncodesWhatWouldOtherwiseReadDifferently) {
    const std::time_t day = LocalDayOf(std::time(nullptr));
    const WarningFacts facts{"ann", "ann@example.org", AddDays(day, -40), AddDays(day, 7), 7};
    std::string umlauts;
    for (int i = 0; i < 40; ++i) umlauts += "\xC3\xBC";  // 80 bytes, each character two
    struct Case {
        std::string subject;
        std::size_t words;  // 0: the subject stands as it is
    };
    const Case cases[] = {{"Your account", 0}, {"Hi =?ISO-8859-1?Q?=E9?=", 1}, {umlauts, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subject);
        const std::string message =
            ComposeWarning("postmaster@example.org", facts, {c.subject, "Line\n"}, day, "dormix.1.2");
        const std::vector<std::string> words = SubjectWords(message);
        ASSERT_EQ(words.size(), c.words);
        if (c.words == 0) {
            EXPECT_NE(message.find("\r\nSubject: " + c.subject + "\r\n"), std::string::npos);
        }
        std::string whole;
        for (const std::string& word : words) {
            // a word begins on a character's first byte and ends after its last
            EXPECT_NE(static_cast<unsigned char>(word.front()) & 0xC0, 0x80u);
            EXPECT_LT(static_cast<unsigned char>(word.back()), 0xC0u);
            whole += word;
        }
        if (c.words > 0) {
            EXPECT_EQ(whole, c.subject);
        }
    }
    const std::string body =
        ComposeWarning("postmaster@example.org", facts, {"Bye", "Gr\xC3\xBC\xC3\x9F" "e \nnext\t\n"}, day, "d.1");
    EXPECT_EQ(body.substr(body.find("\r\n\r\n") + 4), "Gr=C3=BC=C3=9Fe=20\r\nnext=09\r\n");
}

TEST(WarnedLog, GivesTheLatestWarningOfEachName) {
    TempDir dir;
    const std::string path = dir.file("warned.log");
    EXPECT_EQ(ReadWarnedLog(path).error, 0);
    const std::time_t t = 1'800'000'000;
    ASSERT_TRUE(RecordWarning(path, WarnedLine("ann", t + 86400, "ann@example.org", "250 OK")));
    ASSERT_TRUE(RecordWarning(path, WarnedLine("ann", t, "ann@example.org", "250 OK")));
    ASSERT_TRUE(RecordWarning(path, WarnedLine("a\tb\\", t, "x@y.org", "250\r\nforged")));
    WriteBytes(path, ReadBytes(path) + "2027-02-31 bob\tbob\t\t\r\n\r\nnonsense\r\n");
    const WarnedLog log = ReadWarnedLog(path);
    EXPECT_EQ(log.error, 0);
    EXPECT_EQ(log.lastWarnedOf("ann"), t + 86400);
    EXPECT_EQ(log.lastWarnedOf("a\tb\\"), t);
    EXPECT_EQ(log.lastWarnedOf("a\\x09b\\x5C"), std::nullopt);
    EXPECT_EQ(log.lastWarnedOf("bob"), std::nullopt);
    EXPECT_EQ(log.lastWarned.size(), 2u);
    const WarnedLog asOfT = ReadWarnedLog(path, t);  // the later warning lies ahead of that clock
    EXPECT_EQ(asOfT.lastWarnedOf("ann"), t);
    EXPECT_EQ(asOfT.aheadOfClockOf("ann"), t + 86400);
    EXPECT_EQ(asOfT.aheadOfClockOf("a\tb\\"), std::nullopt);
    EXPECT_EQ(ReadBytes(path).find("2027-01-16T08:00:00Z\tann\tann@example.org\t250 OK\r\n"), 0u);
    EXPECT_NE(ReadWarnedLog(dir.path().string()).error, 0);  // a folder in its place
}

}  // namespace
