#include "words/gradebook_words.h"

namespace check {

const GradebookWords english_gradebook = {
    "first-steps-check: {1} writes one student's result: give it one folder\n",
    "first-steps-check: --classroom writes to the file that GITHUB_OUTPUT names, and it is not "
    "set: run it in a GitHub Actions step\n",
    "{1} of {2} points",
    "grade {1} of {2}",
    "{1} of {2} accepted",
    "The programs' verdicts",
    "program",
    "verdict",
    "points",
    "first-steps-check: {1}: not a grading worksheet: it has no column {2}\n",
    "Worksheet rows: {1} graded, {2} with no folder, left as they were; written to {3}\n",
    "Folders with no row in the worksheet: {1}\n",
    "Some grades are above the worksheet's Maximum Grade, {1}, which Moodle refuses: give "
    "--scale={1}\n",
    "first-steps-check: --feedback writes a zip, which this build cannot: it was built without "
    "libarchive\n",
    "Feedback pages: {1}, one folder a student; written to {2}\n",
    "{1}: the programs' verdicts",
    "Made {1} by first-steps-check {2}.",
    "Each run may take {1} s and {2} of memory{3}.",
    "any amount",
    "; a lost write must be reported (--strict)",
    "Points: {1}.",
    "Grades out of {1}.",
    "Partial credit: {1}.",
    "Required: {1}.",
    "Required: none; a program not there does not count.",
    "Sort by",
    "grade",
    "name",
    "The worksheet has no feedback column, so only the grades are in it: to send the comments "
    "too, turn on Feedback comments in the assignment's settings and download it again\n",
    "Moodle's import skips a feedback column that comes first: move it after the Identifier "
    "before the upload\n",
    "Worksheet rows: {1} graded; {2} with no folder, {3} of them given 0 (--grade-absent) and "
    "{4} left as they were; written to {5}\n",
    "If one is a group's folder: it is named by the group's ID, and the worksheet finds it only "
    "by its Group column, which this one lacks\n",
};

const GradebookWords portuguese_gradebook = {
    "first-steps-check: {1} escreve o resultado de um estudante: dê a ele uma pasta\n",
    "first-steps-check: --classroom escreve no arquivo que GITHUB_OUTPUT indica, e ela não está "
    "definida: rode-o em um passo do GitHub Actions\n",
    "{1} de {2} pontos",
    "nota {1} de {2}",
    "{1} de {2} aceitos",
    "Os vereditos dos programas",
    "programa",
    "veredito",
    "pontos",
    "first-steps-check: {1}: não é uma planilha de notas: falta a coluna {2}\n",
    "Linhas da planilha: {1} com nota, {2} sem pasta, deixadas como estavam; escrita em {3}\n",
    "Pastas sem linha na planilha: {1}\n",
    "Algumas notas passam da Maximum Grade da planilha, {1}, que o Moodle recusa: dê "
    "--scale={1}\n",
    "first-steps-check: --feedback escreve um zip, o que esta versão não faz: ela foi compilada "
    "sem a libarchive\n",
    "Páginas de comentários: {1}, uma pasta por estudante; escritas em {2}\n",
    "{1}: os vereditos dos programas",
    "Feito em {1} pelo first-steps-check {2}.",
    "Cada execução pode levar {1} s e {2} de memória{3}.",
    "qualquer quantidade",
    "; uma escrita perdida deve ser relatada (--strict)",
    "Pontos: {1}.",
    "Notas de 0 a {1}.",
    "Crédito parcial: {1}.",
    "Obrigatórios: {1}.",
    "Obrigatórios: nenhum; um programa ausente não conta.",
    "Ordenar por",
    "nota",
    "nome",
    "A planilha não tem coluna de comentários, então só as notas foram escritas nela: para "
    "mandar os comentários também, ative Comentários de feedback nas configurações da tarefa e "
    "baixe-a de novo\n",
    "A importação do Moodle ignora uma coluna de comentários que venha primeiro: coloque-a depois "
    "do Identificador antes de enviar\n",
    "Linhas da planilha: {1} com nota; {2} sem pasta, {3} delas com nota 0 (--grade-absent) e "
    "{4} deixadas como estavam; escrita em {5}\n",
    "Se uma delas for a pasta de um grupo: ela tem o ID do grupo no nome, e a planilha só a "
    "encontra pela coluna Grupo, que esta não tem\n",
};

const GradebookWords &gradebook_words(const Words &words)
{
    return &words == &portuguese ? portuguese_gradebook : english_gradebook;
}

} // namespace check
