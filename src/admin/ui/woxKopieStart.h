#pragma once
// The backup, support-ticket and ZIP windows of a running program, and the backup at close.
void ZarejestrujKopieZapasowe();
