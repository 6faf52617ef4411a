#pragma once
// The warehouse's part of the program start: movement and warehouse-document classes and
// stores, the stock hooks of lines and documents, and the store bindings of the price indexes.
void ZarejestrujMagazyn();
