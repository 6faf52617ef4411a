#pragma once
// The windows of the notes and of the balance confirmation: the editors behind the records'
// edit operations and the module windows by their class names (the program's start calls it).
void ZarejestrujOknaNot();
