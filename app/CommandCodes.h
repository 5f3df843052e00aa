#pragma once
// The command codes the main window handles. The list tabs' codes live with the tabs
// that send them; the menu codes are here.
#include "clients/CClientView.h"
#include "invoices/CDocumentView.h"
#include "products/CProductView.h"
#include "purchases/CPurchaseView.h"

enum : uint32 {
    kMsgCompanyData = 'msef',   // "Dane firmy..."
    kMsgVatRates = 'msev',      // "Stawki VAT"
    kMsgUnits = 'msmi',         // "Jednostki miary"
    kMsgBackups = 'msbk',       // "Kopie zapasowe..."
    kMsgKsefSettings = 'mske',  // "Ustawienia KSeF..."
    kMsgKsefSendUnsent = 'msks', // "Wyślij niewysłane do KSeF"
    kMsgQuit = 'quit',          // "Koniec      SHIFT+W"
    kMsgShowAbout = 'shab',     // "O programie..."
    kMsgReportInvoices = 'zlfa', // "Lista faktur"
    kMsgReportUnpaid = 'zlnz',   // "Lista niezapłaconych faktur"
    kMsgReportMonth = 'zpbm',    // "Podsumowanie - bieżący miesiąc"
    kMsgReport30Days = 'zp30',   // "Podsumowanie - ostatnie 30 dni"
};
