#pragma once
// The inner lists of the finance records (a cash report's own entries, an account's
// transactions) keep each item's marker in the stream: a KP in a report is found again by its
// GUID, and a deleted transaction stays deleted, after the record is read back. Lists written
// without markers (older records) read as before.
#include "store/WoxList.h"

class TListaZZnacznikami : public TwoxInnerList {
public:
    using TwoxInnerList::TwoxInnerList;
    void SaveToStream(TwoxStream& stream) override;
};
