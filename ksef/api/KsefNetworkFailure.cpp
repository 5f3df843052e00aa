/*
 * Turns libcurl result codes into a failure kind and a Polish sentence, and joins or splits
 * messages that carry a technical detail. WithDetail() writes the marker kDetail; FirstLine() and
 * Detail() cut at the same marker, so the three must keep sharing it.
 */
#include "ksef/api/KsefNetworkFailure.h"

#include <curl/curl.h>

namespace {

const char* const kDetail = "\nSzczegóły: ";

} // namespace

// Failures to resolve or connect come before the request is sent, hence kNotConnected. Codes
// without a case of their own become kDropped, which does not claim that the request stayed here.
KsefNetworkFailure KsefNetworkFailure::Of(int curlCode)
{
    switch (static_cast<CURLcode>(curlCode)) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return {KsefHttpResponse::kNotConnected,
                "Nie można odnaleźć serwera KSeF — sprawdź połączenie z internetem (i czy działa w nim DNS) i "
                "spróbuj ponownie."};
    case CURLE_COULDNT_CONNECT:
        return {KsefHttpResponse::kNotConnected,
                "Brak połączenia z internetem lub serwer KSeF nie odpowiada — sprawdź połączenie i spróbuj "
                "ponownie."};
    case CURLE_OPERATION_TIMEDOUT:
        return {KsefHttpResponse::kTimeout,
                "Serwer KSeF nie odpowiedział na czas — sprawdź połączenie z internetem i spróbuj ponownie za "
                "chwilę."};
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
        return {KsefHttpResponse::kRefused,
                "Nie udało się nawiązać bezpiecznego połączenia z KSeF — sprawdź datę i godzinę w komputerze oraz "
                "czy sieć (np. firmowa lub hotelowa) nie przechwytuje połączeń, i spróbuj ponownie."};
    case CURLE_UNSUPPORTED_PROTOCOL:
        return {KsefHttpResponse::kRefused,
                "Adres serwera KSeF jest nieprawidłowy — sprawdź go w „Ustawienia KSeF...”."};
    case CURLE_ABORTED_BY_CALLBACK:
        return {KsefHttpResponse::kDropped, "Przerwano."};
    default:
        return {KsefHttpResponse::kDropped,
                "Połączenie z KSeF zostało przerwane — sprawdź połączenie z internetem i spróbuj ponownie."};
    }
}

std::string KsefNetworkFailure::WithDetail(const std::string& text, const std::string& detail)
{
    return detail.empty() ? text : text + kDetail + detail;
}

std::string KsefNetworkFailure::FirstLine(const std::string& message)
{
    // Without the marker find() gives npos and the whole message comes back, even if it has other
    // line breaks.
    return message.substr(0, message.find(kDetail));
}

std::string KsefNetworkFailure::Detail(const std::string& message)
{
    const size_t at = message.find(kDetail);
    // The marker's length is taken in bytes, as find() counts: "ó" and "ł" take two each in UTF-8.
    return at == std::string::npos ? std::string() : message.substr(at + std::string(kDetail).size());
}
