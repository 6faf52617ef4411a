#pragma once
// The input dialogs of the settings-row editor (TqWox_dm::edytujTeOpcje): the integer, text
// and check-box boxes of the window library. The program registers them once at start.
void ZarejestrujDialogiOpcji();
