#include "support/BirthTriples.h"

std::vector<tolvenqui::TBirthCodes> AllBirthCodeTriples() {
    std::vector<tolvenqui::TBirthCodes> triples;
    for (int day = 1; day <= 7; ++day) {
        for (int month = 1; month <= 7; ++month) {
            for (int year = 1; year <= 7; ++year) {
                triples.push_back({day, month, year});
            }
        }
    }
    return triples;
}
