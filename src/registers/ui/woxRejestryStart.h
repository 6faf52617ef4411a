#pragma once
// What the registers bring to a running program: record classes, the party and user editors,
// the contractor picker, the public-register look-ups and the contractors window.
void ZarejestrujRejestry();
