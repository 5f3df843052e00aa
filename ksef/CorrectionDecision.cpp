/*
 * Splits a stored correction into two plain invoices, has the builder decide each, and joins the
 * results into one KOR document. Before and After feed both Decide and DecideSums, and
 * CorrectionFigures turns the two lists of sums into differences. Nothing is kept between calls: a
 * refusal comes back as false with its text in *reason, and the caller's document is written only
 * after both states have been accepted.
 */
#include "ksef/CorrectionDecision.h"

#include "ksef/CorrectionFigures.h"
#include "ksef/Fa3Builder.h"

namespace {

// Kind, prefix and number must all agree. Two buyers without a number count as the same when kind
// and prefix match, so their correction goes through.
bool SameIdentity(const Fa3Party& a, const Fa3Party& b)
{
    return a.idKind == b.idKind && a.idPrefix == b.idPrefix && a.id == b.id;
}

bool SameParty(const Fa3Party& a, const Fa3Party& b)
{
    return SameIdentity(a, b) && a.name == b.name && a.addressLine1 == b.addressLine1 &&
           a.addressLine2 == b.addressLine2 && a.country == b.country;
}

// Names an identity inside the refusal message; "brak" stands in for a missing number so that the
// brackets are not left empty.
std::string IdentityText(const Fa3Party& party)
{
    return party.id.empty() ? std::string("brak") : party.idPrefix + party.id;
}

// What the correction states of the invoice it corrects.
bool DecideCorrected(const KsefCorrection& stored, Fa3Correction* correction, std::string* reason)
{
    // Values are stored as they pass, so a later refusal can leave *correction half filled. Decide
    // hands in a local one and drops it on failure.
    if (!Fa3Builder::CheckedText("przyczyna korekty", stored.reason, 256, &correction->reason,
                                 reason) ||
        !Fa3Builder::CheckedText("numer faktury korygowanej", stored.correctedNumber, 256,
                                 &correction->correctedNumber, reason))
        return false;
    // Looks at the checked text, not the stored one, so a reason that CheckedText reduces to
    // nothing is refused too.
    if (correction->reason.empty()) {
        *reason = "brak przyczyny korekty";
        return false;
    }
    if (stored.effect != "1" && stored.effect != "2" && stored.effect != "3") {
        *reason = "nieprawidłowy typ skutku korekty: \"" + stored.effect + "\" (1, 2 albo 3)";
        return false;
    }
    if (correction->correctedNumber.empty()) {
        *reason = "brak numeru faktury korygowanej";
        return false;
    }
    if (!Fa3Builder::IsDate(stored.correctedIssued)) {
        *reason = "nieprawidłowa data wystawienia faktury korygowanej: \"" +
                  stored.correctedIssued + "\"";
        return false;
    }
    correction->type = stored.effect;
    correction->correctedIssued = stored.correctedIssued;
    // Taken over as stored: an empty KSeF number is not refused here, unlike an empty invoice
    // number.
    correction->correctedKsefNumber = stored.correctedKsefNumber;
    return true;
}

// The two states' sums as the correction states them beside its differences.
void PutStates(const std::vector<Fa3RateSum>& before, const std::vector<Fa3RateSum>& after,
               const CorrectionFigures& figures, Fa3Correction* correction)
{
    correction->sumsBefore = before;
    correction->sumsAfter = after;
    correction->totalBefore = figures.TotalBefore();
    correction->totalAfter = figures.TotalAfter();
}

} // namespace

KsefInvoice CorrectionDecision::After(const KsefInvoice& correction)
{
    KsefInvoice after = correction;
    // With the flag and the stored correction cleared, the builder is given an ordinary invoice.
    after.isCorrection = false;
    after.correction = KsefCorrection();
    return after;
}

KsefInvoice CorrectionDecision::Before(const KsefInvoice& correction)
{
    // Built on the state after, so whatever is not overwritten below is the same in both states. A
    // further field that a correction may change has to be copied here too, or the states would
    // not differ in it.
    KsefInvoice before = After(correction);
    const KsefCorrection& stored = correction.correction;
    before.nabywca_nazwa = stored.nabywca_nazwa;
    before.nabywca_adres = stored.nabywca_adres;
    before.nabywca_kod = stored.nabywca_kod;
    before.nabywca_miasto = stored.nabywca_miasto;
    before.nabywca_nip = stored.nabywca_nip;
    before.lines = stored.linesBefore;
    return before;
}

bool CorrectionDecision::DecideSums(const Fa3Builder& builder, const KsefInvoice& correction,
                                    Fa3Document* document, std::string* reason)
{
    Fa3Document before, after;
    if (!builder.DecideSums(Before(correction), &before, reason)) {
        *reason = "stan przed korektą: " + *reason;
        return false;
    }
    if (!builder.DecideSums(After(correction), &after, reason))
        return false;
    const CorrectionFigures figures(before.sums, after.sums);
    // Besides these states only kind, sums and total are set; the other members of *document stay
    // as the caller left them.
    PutStates(before.sums, after.sums, figures, &document->correction);
    document->kind = "KOR";
    document->sums = figures.DifferenceSums();
    document->total = figures.Difference();
    return true;
}

bool CorrectionDecision::Decide(const Fa3Builder& builder, const KsefInvoice& correction,
                                Fa3Document* document, std::string* reason)
{
    Fa3Correction corrected;
    if (!DecideCorrected(correction.correction, &corrected, reason))
        return false;
    Fa3Document before, after;
    if (!builder.Decide(Before(correction), &before, reason)) {
        *reason = "stan przed korektą: " + *reason;
        return false;
    }
    if (!builder.Decide(After(correction), &after, reason))
        return false;
    // Compares the buyers as decided, not the stored texts, so two spellings that the builder
    // reads as one identity pass.
    if (!SameIdentity(before.buyer, after.buyer)) {
        *reason = "identyfikator nabywcy (" + IdentityText(after.buyer) +
                  ") różni się od tego z faktury korygowanej (" + IdentityText(before.buyer) +
                  "): błędnego NIP-u nabywcy nie poprawia się korektą danych — wystaw korektę do "
                  "zera i nową "
                  "fakturę z właściwym NIP-em";
        return false;
    }
    // Past the identity check, only the name, address or country can still differ. buyerBefore is
    // filled either way, and the flag tells whether it differs.
    corrected.hasBuyerBefore = !SameParty(before.buyer, after.buyer);
    corrected.buyerBefore = before.buyer;
    const CorrectionFigures figures(before.sums, after.sums);
    PutStates(before.sums, after.sums, figures, &corrected);

    // `after` is moved from here on, so the buyer comparison and the figures have to come first.
    Fa3Document decided = std::move(after);
    decided.kind = "KOR";
    decided.correction = std::move(corrected);
    decided.sums = figures.DifferenceSums();
    decided.total = figures.Difference();
    // Lines before and after, numbered on: FA(3) gives each state's lines rows of their own.
    std::vector<Fa3Line> lines = std::move(before.lines);
    for (Fa3Line& line : lines)
        line.before = true;
    for (Fa3Line& line : decided.lines)
        lines.push_back(std::move(line));
    // One numbering runs through the joined list: two lines before and three after become 1 to 5,
    // whatever numbers they had in their own states.
    for (size_t i = 0; i < lines.size(); i++)
        lines[i].number = static_cast<int>(i + 1);
    decided.lines = std::move(lines);
    // A "zw" line on either side needs the basis of the exemption.
    if (!decided.notes.exempt && before.notes.exempt) {
        // This happens when the correction removes the last exempt line, which still stands among
        // the lines before. If both states are exempt, the basis of the state after is kept.
        decided.notes.exempt = true;
        decided.notes.exemptionBasis = before.notes.exemptionBasis;
    }
    *document = std::move(decided);
    return true;
}
