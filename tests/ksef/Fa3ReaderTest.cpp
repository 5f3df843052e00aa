// Reading received FA(3) files: what a VAT invoice, a correction and an invoice in euro say,
// and files that are not sound FA(3) (hostile ones included) refused with a reason, never
// a crash.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "KsefTestSupport.h"
#include "ksef/Fa3Reader.h"

namespace {

// Reads in binary mode, so the reader under test gets the bytes just as they are stored, line ends
// and UTF-8 included. A file that cannot be opened gives an empty string, not an error of its own,
// and the failure then shows up in the test that uses it.
std::string Fixture(const std::string& name)
{
    std::ifstream in(std::string(KOLVEX_SOURCE_DIR) + "/tests/ksef/received/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Every sum as "rate net/vat/gross", and the lines as "before? name net vat gross rate".
std::string Sums(const Fa3Document& document)
{
    std::string text;
    // Amounts are whole grosze (or cents), so 461.60 prints as 46160 and a comparison never meets
    // rounding. The PLN part appears only when hasVatPln is set, so an expected text without it
    // also proves that the sum has no VAT in zloty.
    for (const Fa3RateSum& sum : document.sums)
        text += sum.rate + " " + std::to_string(sum.net) + "/" + std::to_string(sum.vat) + "/" +
                std::to_string(sum.gross) + (sum.hasVatPln ? " PLN " + std::to_string(sum.vatPln) : "") + "; ";
    return text;
}

// Quantity and unit price are printed as the text the reader kept, while net, VAT and gross are
// integers in hundredths. The "przed " prefix marks a line that gives the state before a
// correction.
std::string Lines(const Fa3Document& document)
{
    std::string text;
    for (const Fa3Line& line : document.lines)
        text += std::string(line.before ? "przed " : "") + line.name + " " + line.quantity + " " + line.unit + " " +
                line.unitNet + " " + std::to_string(line.net) + "/" + std::to_string(line.vat) + "/" +
                std::to_string(line.gross) + " " + line.rate + "; ";
    return text;
}

TEST(Fa3Reader, TheFixturesAreFa3AsTheSchemaSaysIt)
{
    for (const char* name : {"vat.xml", "kor.xml", "eur.xml"})
        EXPECT_EQ(ValidateFa3(Fixture(name)), "") << name;
}

TEST(Fa3Reader, AVatInvoice)
{
    Fa3Document document;
    std::string problem;
    // An ASSERT, because the checks below make sense only on a document that was read; the
    // reader's reason is printed when it was not.
    ASSERT_TRUE(Fa3Reader::Read(Fixture("vat.xml"), &document, &problem)) << problem;
    EXPECT_EQ(document.kind, "VAT");
    EXPECT_EQ(document.number, "FV/2026/0004");
    EXPECT_EQ(document.issued, "2026-04-26");
    EXPECT_EQ(document.currency, "PLN");
    EXPECT_EQ(document.exchangeRate, "");
    EXPECT_EQ(document.seller.name, "Transport & Logistyka <Ślązak>") << "escaped characters come back";
    EXPECT_EQ(document.seller.id, "5265877842");
    EXPECT_EQ(document.seller.addressLine1 + "|" + document.seller.addressLine2, "ul. Portowa 1|40-003 Katowice");
    EXPECT_EQ(document.buyer.name, "Hurtownia Łąka");
    EXPECT_TRUE(document.buyer.idKind == Fa3Party::IdKind::kNip);
    EXPECT_EQ(document.buyer.id, "7790000008");
    // The expected figures can be checked by hand: 13 × 20.02 = 260.26, and 23 % of it is 59.8598,
    // rounded to 59.86, which gives 320.12 gross. Two of the names hold a dash and Polish
    // quotation marks, so the test also covers characters of several bytes.
    EXPECT_EQ(Lines(document), "Papier ksero A4 – ryza 13 szt. 20.02 26026/5986/32012 23; "
                               "Mąka żytnia typ 720 25 kg 3.49 8725/698/9423 8; "
                               "Książka „Księgowość” 1 szt. 45.00 4500/225/4725 5; ");
    EXPECT_EQ(Sums(document), "23 26026/5986/32012; 8 8725/698/9423; 5 4500/225/4725; ");
    EXPECT_EQ(document.total, 46160);
    int64_t net, vat, gross;
    Fa3Reader::Totals(document, &net, &vat, &gross);
    // The totals add the three rates: net 26026 + 8725 + 4500 = 39251 and VAT 5986 + 698 + 225 =
    // 6909. Their gross of 46160 has to agree with document.total above.
    EXPECT_EQ(std::to_string(net) + "/" + std::to_string(vat) + "/" + std::to_string(gross), "39251/6909/46160");
    EXPECT_EQ(document.payment.form, "6");
    EXPECT_EQ(document.payment.dueDate, "2026-05-10");
    EXPECT_EQ(document.payment.account + "|" + document.payment.bank, "61109010140000071219812874|Bank Śląski");
    EXPECT_FALSE(document.notes.splitPayment || document.notes.exempt || document.notes.reverseCharge);
}

TEST(Fa3Reader, ACorrectionWithItsLinesBeforeAndAfter)
{
    Fa3Document document;
    std::string problem;
    ASSERT_TRUE(Fa3Reader::Read(Fixture("kor.xml"), &document, &problem)) << problem;
    EXPECT_EQ(document.kind, "KOR");
    EXPECT_EQ(document.correction.correctedNumber, "FV/2026/0004");
    EXPECT_EQ(document.correction.correctedIssued, "2026-04-26");
    EXPECT_EQ(document.correction.correctedKsefNumber, "5265877842-20260426-030E88C27C33-E7");
    EXPECT_EQ(document.correction.reason, "Zwrot części towaru");
    EXPECT_EQ(document.correction.type, "2");
    // The lines of both states stay in one list, in this order, told apart by the prefix alone.
    // Paper goes from 15 to 14 pieces and flour from 26 to 25 kg.
    EXPECT_EQ(Lines(document), "przed Papier ksero A4 – ryza 15 szt. 20.03 30045/6910/36955 23; "
                               "przed Mąka żytnia typ 720 26 kg 3.49 9074/726/9800 8; "
                               "Papier ksero A4 – ryza 14 szt. 20.03 28042/6450/34492 23; "
                               "Mąka żytnia typ 720 25 kg 3.49 8725/698/9423 8; ");
    // The net is the after state less the before state: 28042 - 30045 = -2003. The VAT is 23 % of
    // that difference, -4.6069 rounded to -4.61; subtracting the lines' own VAT would give 6450 -
    // 6910 = -460, one grosz away. The total is -2464 - 377 = -2841.
    EXPECT_EQ(Sums(document), "23 -2003/-461/-2464; 8 -349/-28/-377; ") << "the differences, negative";
    EXPECT_EQ(document.total, -2841);
}

TEST(Fa3Reader, AnInvoiceInEuroWithItsRateAndVatInZloty)
{
    Fa3Document document;
    std::string problem;
    ASSERT_TRUE(Fa3Reader::Read(Fixture("eur.xml"), &document, &problem)) << problem;
    EXPECT_EQ(document.currency, "EUR");
    EXPECT_EQ(document.exchangeRate, "4.2500") << "the rate every line gives";
    // Net, VAT and gross stay in euro and only the VAT is also given in zloty: at 5 % it is 2.25 ×
    // 4.25 = 9.5625, so 956. The total below is in euro too: 39458 + 9423 + 4725 = 53606.
    EXPECT_EQ(Sums(document), "23 32080/7378/39458 PLN 31356; 8 8725/698/9423 PLN 2966; 5 4500/225/4725 PLN 956; ");
    EXPECT_EQ(document.total, 53606);
}

// Texts of the fixtures changed into something that is not a sound FA(3).
std::string Changed(const std::string& from, const std::string& to)
{
    std::string text = Fixture("vat.xml");
    const size_t at = text.find(from);
    return at == std::string::npos ? "<none>" : text.replace(at, from.size(), to);
}

// The bytes are a std::string, because one case holds a NUL, at which a plain C string would end.
struct Bad {
    const char* name;
    std::string bytes;
    const char* problem; // the start of the reason
};

TEST(Fa3Reader, FilesThatAreNotSoundFa3AreRefusedWithAReason)
{
    const std::string vat = Fixture("vat.xml");
    // The NUL case gives its length, 6, since the literal would otherwise stop after the five
    // characters of <P_2>. In the UTF-8 case \xC5 opens a two-byte character and \x28 cannot
    // continue it. The two DTD cases expect the declaration itself to be refused, whether its
    // entities are internal or point to a file. The last one is a single byte over the limit.
    const Bad cases[] = {
        {"empty", "", "plik nie jest poprawnym XML"},
        {"cut in half", vat.substr(0, vat.size() / 2), "plik nie jest poprawnym XML"},
        {"a NUL byte", Changed("<P_2>", std::string("<P_2>\0", 6)), "plik nie jest poprawnym XML"},
        {"not UTF-8", Changed("Łąka", "\xC5\x28"), "plik nie jest poprawnym XML"},
        {"an entity of its own",
         "<?xml version=\"1.0\"?><!DOCTYPE Faktura [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">]>"
         "<Faktura xmlns=\"http://crd.gov.pl/wzor/2025/06/25/13775/\">&b;</Faktura>",
         "plik zawiera deklarację DTD"},
        {"an external entity",
         "<?xml version=\"1.0\"?><!DOCTYPE Faktura [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
         "<Faktura xmlns=\"http://crd.gov.pl/wzor/2025/06/25/13775/\">&x;</Faktura>",
         "plik zawiera deklarację DTD"},
        {"another namespace", Changed("http://crd.gov.pl/wzor/2025/06/25/13775/", "http://example.org/"),
         "to nie jest faktura FA(3) (element główny"},
        {"FA(2)", Changed("kodSystemowy=\"FA (3)\"", "kodSystemowy=\"FA (2)\""), "to nie jest faktura FA(3) (FA (2))"},
        {"no number", Changed("<P_2>FV/2026/0004</P_2>", ""), "brak numeru faktury (P_2)"},
        {"an amount that is not one", Changed("<P_15>461.60</P_15>", "<P_15>461,60</P_15>"),
         "pole P_15 nie jest kwotą: \"461,60\""},
        {"no total", Changed("<P_15>461.60</P_15>", ""), "brak pola P_15"},
        {"a seller without a NIP", Changed("<NIP>5265877842</NIP>", "<NIP>ABC</NIP>"),
         "nieprawidłowy NIP sprzedawcy: \"ABC\""},
        {"too large", std::string(Fa3Reader::kMaxBytes + 1, ' '), "plik jest większy niż 10 MB"},
    };
    for (const Bad& bad : cases) {
        SCOPED_TRACE(bad.name);
        Fa3Document document;
        std::string problem;
        EXPECT_FALSE(Fa3Reader::Read(bad.bytes, &document, &problem));
        // rfind with position 0 can match only at the start, so this compares a prefix: the reason
        // may go on with details that the table leaves out.
        EXPECT_EQ(problem.rfind(bad.problem, 0), 0u) << problem;
    }
}

TEST(Fa3Reader, WhatCanBeReadOfABadFileIsKept)
{
    Fa3Document document;
    std::string problem;
    // Read returns false and still fills the document: one bad amount must not cost the number and
    // the seller, by which a user can recognise the file.
    EXPECT_FALSE(Fa3Reader::Read(Changed("<P_15>461.60</P_15>", "<P_15>x</P_15>"), &document, &problem));
    EXPECT_EQ(document.number, "FV/2026/0004");
    EXPECT_EQ(document.seller.name, "Transport & Logistyka <Ślązak>");
}

} // namespace
