// Offline invoices going to the stand-in of KSeF: first and oldest first, declared offline
// with their frozen bytes; an online one sent after its issue day taken as offline and
// recorded so; a kill mid-send that sends nothing twice; a technically broken file refused
// and its technical correction accepted, both files kept; KOD II checked at the stand-in
// against the Offline certificate it issued.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <set>

#include "KsefDataFile.h"
#include "KsefTool.h"
#include "SenderFixture.h"
#include "StandIn.h"
#include "TestCertificates.h"
#include "ksef/KsefOfflineIssue.h"
#include "ksef/api/KsefCrypto.h"
#include "ksef/cert/KsefCredentialFile.h"
#include "store/OfflineRegister.h"
#include "store/dbSQL.h"

namespace {

class KsefOfflineSend : public SenderFixture {
protected:
    KsefCredential Offline(const std::string& key = "ec")
    {
        TestCertificates::Recipe recipe;
        recipe.type = "Offline";
        recipe.key = key;
        fMade = fCertificates.Make("offline-" + key, recipe);
        KsefCredentialFiles files;
        files.certificatePath = fMade.crt;
        files.keyPath = fMade.key;
        KsefCredential credential;
        std::string error;
        EXPECT_TRUE(KsefCredentialFile::Read(files, TestCertificates::kPassword, &credential, &error)) << error;
        return credential;
    }
    OfflineRecord Freeze(int64 id, const KsefCredential& offline)
    {
        dbSQL db(fData.Path(), dbSQL::kReadWrite);
        OfflineRecord frozen;
        std::string error;
        EXPECT_TRUE(KsefOfflineIssue(db).Freeze(id, OfflineMode::kOffline24, "", offline, std::time(nullptr), &frozen,
                                                &error))
            << error;
        return frozen;
    }
    StandIn::Options Known(std::vector<std::string> faults = {}) const
    {
        StandIn::Options options;
        options.caDir = fCertificates.CaDir();
        options.faults = std::move(faults);
        return options;
    }
    // What the stand-in's verification page answers for a link (its path after the host).
    static std::string Verify(const StandIn& standIn, const std::string& link)
    {
        std::string base = standIn.Address();
        base = base.substr(0, base.rfind("/v2"));
        const std::string path = link.substr(link.find('/', std::string("https://").size()));
        std::string answer;
        FILE* pipe = popen(("curl -s -w ' %{http_code}' '" + base + path + "'").c_str(), "r");
        char buffer[512];
        while (pipe && fgets(buffer, sizeof buffer, pipe))
            answer += buffer;
        if (pipe)
            pclose(pipe);
        return answer;
    }
    // The status the verification page answered with (Verify's last word).
    static std::string HttpCode(const std::string& answer) { return answer.substr(answer.rfind(' ') + 1); }
    static std::string Field(const std::string& line, const std::string& name)
    {
        const std::string key = "\"" + name + "\": ";
        const size_t at = line.find(key);
        if (at == std::string::npos)
            return "<none>";
        const size_t from = at + key.size();
        if (line[from] != '"')
            return line.substr(from, line.find_first_of(",}", from) - from);
        return line.substr(from + 1, line.find('"', from + 1) - from - 1);
    }

    TestCertificates fCertificates;
    TestCertificates::Made fMade;
};

TEST_F(KsefOfflineSend, OfflineInvoicesGoFirstOldestFirstDeclaredOfflineWithTheirFrozenBytes)
{
    for (int id = 1; id <= 3; id++)
        fData.AddInvoice(id);
    ASSERT_TRUE(fData.Sql("UPDATE documents SET data_wystawienia='2026-05-01' WHERE id=3"));
    const KsefCredential offline = Offline();
    const OfflineRecord second = Freeze(2, offline), third = Freeze(3, offline);
    StandIn standIn(Known());
    ASSERT_TRUE(standIn.Started());
    std::string error;
    std::set<int64> unnumbered;
    {
        dbSQL db(fData.Path(), dbSQL::kReadOnly);
        ASSERT_TRUE(OfflineRegister(db).Unnumbered("test", &unnumbered, &error)) << error;
        EXPECT_EQ(unnumbered, (std::set<int64>{2, 3}));
    }
    // Only invoice 1 chosen: the waiting offline ones go too, before it.
    ASSERT_TRUE(Send(Options(standIn, {1}), &error)) << error;
    const std::vector<std::string> received = standIn.Events("invoice");
    ASSERT_EQ(received.size(), 3u);
    const struct {
        const char* number;
        const char* offlineMode;
        std::string hash;
    } expected[] = {{"3/2026", "true", third.xmlSha256}, {"2/2026", "true", second.xmlSha256}, {"1/2026", "false", ""}};
    for (size_t i = 0; i < 3; i++) {
        SCOPED_TRACE(expected[i].number);
        EXPECT_EQ(Field(received[i], "number"), expected[i].number);
        EXPECT_EQ(Field(received[i], "offlineMode"), expected[i].offlineMode);
        EXPECT_EQ(Field(received[i], "mode"), "Offline") << "all sent after their issue day";
        if (!expected[i].hash.empty()) {
            EXPECT_EQ(Field(received[i], "hash"), expected[i].hash);
        }
    }
    for (int64 id : {1, 2, 3})
        EXPECT_EQ(Record(id).status, "accepted") << id;
    EXPECT_EQ(Record(2).xml, fData.Value("SELECT xml FROM ksef_offline WHERE document_id=2"));
    EXPECT_NE(FinalMessage(2).find("(wysłana jako faktura offline)"), std::string::npos) << FinalMessage(2);
    {
        dbSQL db(fData.Path(), dbSQL::kReadOnly);
        ASSERT_TRUE(OfflineRegister(db).Unnumbered("test", &unnumbered, &error)) << error;
        EXPECT_TRUE(unnumbered.empty()) << "numbered once accepted";
    }
    // Sent online a day late: KSeF took it as offline, and the register and the run say so.
    EXPECT_EQ(fData.Value("SELECT issue_date FROM ksef_taken_offline WHERE document_id=1"), "2026-05-04");
    EXPECT_EQ(fData.Value("SELECT count(*) FROM ksef_taken_offline WHERE document_id IN (2, 3)"), "0");
    EXPECT_NE(FinalMessage(1).find("wysłano ją po dniu jej wystawienia (2026-05-04)"), std::string::npos)
        << FinalMessage(1);

    // KOD II at KSeF's verification page: the stand-in checks the signature with the
    // certificate it issued; a changed signature fails.
    EXPECT_EQ(HttpCode(Verify(standIn, second.certificateLink)), "200");
    std::string forged = second.certificateLink;
    forged[forged.size() - 5] = forged[forged.size() - 5] == 'A' ? 'B' : 'A';
    EXPECT_EQ(HttpCode(Verify(standIn, forged)), "400");
    const std::vector<std::string> checks = standIn.Events("kod2");
    ASSERT_EQ(checks.size(), 2u);
    EXPECT_EQ(Field(checks[0], "ok"), "true");
    EXPECT_EQ(Field(checks[1], "ok"), "false");
}

TEST_F(KsefOfflineSend, TheStandInVerifiesRsaSignaturesToo)
{
    fData.AddInvoice(1);
    const OfflineRecord frozen = Freeze(1, Offline("rsa"));
    StandIn standIn(Known());
    ASSERT_TRUE(standIn.Started());
    const std::string answer = Verify(standIn, frozen.certificateLink);
    EXPECT_EQ(HttpCode(answer), "200") << answer;
    EXPECT_NE(answer.find(fMade.serial), std::string::npos) << answer;
}

// kolvex-ksef send --unsent killed while KSeF holds back its answer to the first offline
// invoice: the next run finds that one by its hash and sends the other, each once.
TEST_F(KsefOfflineSend, AKillMidSendSendsNothingTwice)
{
    const KsefCredential offline = Offline();
    for (int id = 1; id <= 2; id++) {
        fData.AddInvoice(id);
        Freeze(id, offline);
    }
    StandIn standIn(Known({"hang-after:POST .*/invoices$:1"}));
    ASSERT_TRUE(standIn.Started());
    const std::vector<std::string> args = {"send", "--unsent", "--env", "test", "--api", standIn.Address(),
                                           "--data", fData.Path()};
    Tool first(fData.Folder(), args, Tool::kEnvironment);
    ASSERT_TRUE(standIn.WaitFor("hang", 30)) << first.Err();
    kill(first.Pid(), SIGKILL);
    EXPECT_EQ(first.Wait(), 128 + SIGKILL);
    EXPECT_EQ(fData.Value("SELECT group_concat(document_id || ':' || status) FROM ksef_invoices"), "1:sent");

    Tool second(fData.Folder(), args, Tool::kEnvironment);
    EXPECT_EQ(second.Wait(), 0) << second.Err();
    EXPECT_EQ(fData.Value("SELECT group_concat(status) FROM ksef_invoices ORDER BY document_id"), "accepted,accepted");
    const std::vector<std::string> received = standIn.Events("invoice");
    ASSERT_EQ(received.size(), 2u) << "one invoice sent twice";
    EXPECT_EQ(Field(received[0], "number"), "1/2026");
    EXPECT_EQ(Field(received[1], "number"), "2/2026");
    for (const std::string& line : received)
        EXPECT_EQ(Field(line, "offlineMode"), "true");
}

// A technically broken offline file is refused (430); it waits for its technical
// correction, which goes with hashOfCorrectedInvoice of the refused file and is accepted;
// the register keeps both files.
TEST_F(KsefOfflineSend, ATechnicalRefusalWaitsForItsCorrectionWhichIsAccepted)
{
    fData.AddInvoice(1);
    const KsefCredential offline = Offline();
    const OfflineRecord refused = Freeze(1, offline);
    StandIn standIn(Known({"technical:^1/2026$:1"}));
    ASSERT_TRUE(standIn.Started());
    std::string error;
    ASSERT_TRUE(Send(Options(standIn, {1}), &error)) << error;
    EXPECT_EQ(Record(1).status, "rejected");
    EXPECT_EQ(Record(1).errorCode, "430");
    ASSERT_FALSE(fReports.empty());
    EXPECT_TRUE(fReports.back().technicalRefusal);
    EXPECT_NE(FinalMessage(1).find("„Korekta techniczna”"), std::string::npos) << FinalMessage(1);

    // Not sent again as it is: it waits.
    ASSERT_TRUE(Send(Options(standIn, {1}), &error)) << error;
    EXPECT_EQ(standIn.Events("invoice").size(), 1u);
    EXPECT_NE(FinalMessage(1).find("czeka na korektę techniczną"), std::string::npos) << FinalMessage(1);

    dbSQL db(fData.Path(), dbSQL::kReadWrite);
    OfflineRegister offlineRegister(db);
    ASSERT_TRUE(offlineRegister.StartCorrection(1, &error)) << error;
    // Open for change now: the line mended, then frozen anew.
    ASSERT_TRUE(fData.Sql("UPDATE documents_zamowienie SET nazwa='Mąka pszenna' WHERE id_document='1' AND "
                          "nazwa='Mąka żytnia'", &error))
        << error;
    OfflineRecord corrected;
    ASSERT_TRUE(KsefOfflineIssue(db).FreezeCorrection(1, offline, std::time(nullptr), &corrected, &error)) << error;
    EXPECT_NE(corrected.xmlSha256, refused.xmlSha256);
    EXPECT_EQ(corrected.correctsSha256, refused.xmlSha256);
    EXPECT_EQ(corrected.state, "frozen");

    ASSERT_TRUE(Send(Options(standIn, {1}), &error)) << error;
    EXPECT_EQ(Record(1).status, "accepted");
    const std::vector<std::string> received = standIn.Events("invoice");
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(Field(received[1], "hashOfCorrectedInvoice"), refused.xmlSha256);
    EXPECT_EQ(Field(received[1], "hash"), corrected.xmlSha256);
    EXPECT_EQ(Field(received[1], "code"), "200");
    std::vector<OfflineFile> files;
    ASSERT_TRUE(offlineRegister.Files(1, &files, &error)) << error;
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].xmlSha256, refused.xmlSha256);
    EXPECT_EQ(files[0].refusedCode, "430");
    EXPECT_EQ(KsefCrypto::Base64(KsefCrypto::Sha256(files[0].xml)), refused.xmlSha256);
}

// Only a file KSeF refused opens for a technical correction.
TEST_F(KsefOfflineSend, AFileKsefDidNotRefuseDoesNotOpenForCorrection)
{
    fData.AddInvoice(1);
    Freeze(1, Offline());
    dbSQL db(fData.Path(), dbSQL::kReadWrite);
    std::string error;
    EXPECT_FALSE(OfflineRegister(db).StartCorrection(1, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(fData.Value("SELECT state FROM ksef_offline"), "frozen");
}

} // namespace
