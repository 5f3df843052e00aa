#include "invoices/DocumentSums.h"

#include "invoices/DocumentLineList.h"
#include "invoices/LineRules.h"
#include "platform/columnlist/CLVListItem.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BFont.h"
#include "platform/interface/BStringView.h"

DocumentSums::DocumentSums(BView* parent, BRect frame)
{
    fTotal = new BStringView(frame, "dozaplaty", "Do zapłaty: 0.00zł");
    BFont bold(be_bold_font);
    bold.SetSize(11);
    fTotal->SetFont(&bold);
    parent->AddChild(fTotal);
}

void DocumentSums::SumaProdukty(const DocumentLineList& lines)
{
    fTotal->SetText(TotalLabel(lines.Total()).c_str());
}
