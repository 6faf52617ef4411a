/*
 * Saves a finance record's inner list with its item markers kept.
 */
#include "finance/woxListaWpisow.h"

void TListaZZnacznikami::SaveToStream(TwoxStream& stream) { SaveItems(stream, true, false); }
