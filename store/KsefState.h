#pragma once
#include <string>

// Where an invoice stands with KSeF in the environment invoices go to now, from its
// register record: the one reading the invoice list's "KSeF" column and the reports share.
struct KsefState {
    enum Kind {
        kOutside,    // no record: never handed to KSeF
        kUnsent,     // a record waiting to be sent ("do wysłania")
        kSendFailed, // the last try to send it failed before KSeF took it ("błąd wysyłki")
        kSent,       // handed to KSeF, its verdict not known yet ("wysłana")
        kAccepted,   // KSeF gave it its number
        kRejected,   // KSeF refused it ("odrzucona")
    };
    Kind kind = kOutside;
    std::string ksefNumber;
    std::string errorText; // why the last try failed, or KSeF's refusal

    // The state a register record says: its status code ("unsent", "sent", "accepted",
    // "rejected"), KSeF number and error text. An unsent record with an error text is
    // one whose sending failed.
    static KsefState Of(const std::string& status, const std::string& ksefNumber,
                        const std::string& errorText);

    // The list's "KSeF" column: "" outside KSeF, "do wysłania", "błąd wysyłki", "wysłana",
    // the KSeF number, "odrzucona".
    std::string ListText() const;
    // A sales register's column: the KSeF number; "wysłana" while KSeF has not numbered
    // it; else "BFK", JPK_V7's mark of an invoice issued outside KSeF.
    std::string RegisterText() const;
};
