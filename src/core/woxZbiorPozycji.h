#pragma once
// The membership set of a long store-kind list (T_woxList and below), so AddUnique on a list of
// 100 000 records does not scan them all. The list's code that changes its items other than by
// Add calls ZbiorPozycjiZmieniony; the set is made again when next needed.
class TObjectList;

void ZbiorPozycjiZmieniony(const TObjectList* lista);
