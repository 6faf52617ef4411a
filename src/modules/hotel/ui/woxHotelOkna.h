#pragma once
// The start of the hotel: its classes and stores, the windows it registers and the hooks its
// records reach the windows and prints through.
void ZarejestrujHotelOkna();
