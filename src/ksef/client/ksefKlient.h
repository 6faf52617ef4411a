#pragma once
// The start of the KSeF client: its stored classes and what it does for the main window
// (the sender program, the PROD access label, connecting).
void ZarejestrujKlientaKSEF();
