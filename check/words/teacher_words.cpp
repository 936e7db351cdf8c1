#include "words/teacher_words.h"

namespace check {

const TeacherWords english_teacher = {
    "What to explain again:",
    "{1}, 1 folder: {2}",
    "{1}, {2} folders: {3}",
    "Its text says something else from line {1} on.",
    "Verdict: {1}.",
    "{1} holds none of the four programs.",
    "{1} hold none of the four programs.",
    "{1} handed in identical sources.",
    "Nothing to explain again: every program handed in is accepted.",
    "The class at a glance",
    "{1}: {2}",
    "no folder counts it",
    "{1} of {2} folders judged, {3} s; checking {4}",
    "{1} of {2} folders judged, {3} s",
};

const TeacherWords portuguese_teacher = {
    "O que explicar de novo:",
    "{1}, 1 pasta: {2}",
    "{1}, {2} pastas: {3}",
    "O texto diz outra coisa a partir da linha {1}.",
    "Veredito: {1}.",
    "{1} não tem nenhum dos quatro programas.",
    "{1} não têm nenhum dos quatro programas.",
    "{1} entregaram fontes idênticas.",
    "Nada a explicar de novo: todo programa entregue foi aceito.",
    "A turma num relance",
    "{1}: {2}",
    "nenhuma pasta o conta",
    "{1} de {2} pastas julgadas, {3} s; conferindo {4}",
    "{1} de {2} pastas julgadas, {3} s",
};

const TeacherWords &teacher_words(const Words &words)
{
    return &words == &portuguese ? portuguese_teacher : english_teacher;
}

} // namespace check
