#pragma once
// Puts the identifier checks of this area into the hooks through which the party record and
// the party check of the lower areas reach them. The program's start calls it once.
void ZainstalujUslugiIdentyfikatorow();
