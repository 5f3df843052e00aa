#pragma once
#include <string>
#include <vector>

#include <sys/types.h>

// The KSeF stand-in (standin/ksef_standin.py) on 127.0.0.1 and a free port, for one
// test: started by the constructor, stopped (and waited for) by the destructor. It
// also stops by itself (request and time limits, or when this process is gone).
class StandIn {
public:
    struct Options {
        std::vector<std::string> faults; // --fault values
        bool fast = true;                // every status final at the first query
        bool plain = false;              // no encryption (the benchmark's floor)
        bool tls = false;                // HTTPS with a certificate nobody signed
        double slowSeconds = 3;
        int maxRequests = 3000;
        std::string caDir;               // its certificate authority (TestCertificates::CaDir);
                                         // empty: one of its own
        bool refuseTokens = false;       // every KSeF token inactive, as from 2027
        int certificateLimit = 2;        // active certificates one owner may hold
        bool limits = false;    // the documented per-minute limits of the status calls
        int retryAfter = 300;   // what the retry-after fault asks for
        int received = 0;         // invoices of other sellers the context receives
        int packageLimit = 10000; // invoices in one export package
        int partSize = 0;         // bytes in one part of a package (0: the stand-in's)
        std::string receivedSince; // "YYYY-MM-DD": the first received invoice's day
    };

    // The token the stand-in takes.
    static const char* const kToken;

    explicit StandIn(const Options& options);
    StandIn() : StandIn(Options()) {}
    ~StandIn();
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    bool Started() const { return fPort > 0; }
    // "http://127.0.0.1:PORT/v2" (https with tls).
    std::string Address() const;
    // The journal lines whose event is `event` ("invoice", "request", "hang", "refresh").
    std::vector<std::string> Events(const std::string& event) const;
    // Waits (at most seconds) until the journal has an `event` line.
    bool WaitFor(const std::string& event, double seconds) const;

private:
    std::string fFolder;
    pid_t fPid = -1;
    int fPort = 0;
    bool fTls = false;
};
