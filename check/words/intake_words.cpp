#include "words/intake_words.h"

namespace check {

const IntakeWords english_intake = {
    {"{1}: a file, not a folder; skipped\n",
     "{1}: a link, not followed: give the folder it points at, if that is a hand-in; skipped\n",
     "{1}: not named as Moodle names a hand-in (Full Name_ID_assignsubmission_file); skipped\n",
     "{1}: its name holds _assignsubmission_ twice, so its ID is not clear; skipped\n",
     "{1}: the folder of Moodle's {2} plugin, which holds no program; skipped\n"},
    "online text: {1}",
};

const IntakeWords portuguese_intake = {
    {"{1}: um arquivo, não uma pasta; ignorado\n",
     "{1}: um link, não seguido: dê a pasta para onde ele aponta, se ela for uma entrega; "
     "ignorado\n",
     "{1}: não tem o nome que o Moodle dá a uma entrega (Nome Completo_ID_assignsubmission_file); "
     "ignorada\n",
     "{1}: o nome tem _assignsubmission_ duas vezes, e o ID não fica claro; ignorada\n",
     "{1}: a pasta do plugin {2} do Moodle, que não tem programa; ignorada\n"},
    "texto online: {1}",
};

const IntakeWords &intake_words(const Words &words)
{
    return &words == &portuguese ? portuguese_intake : english_intake;
}

} // namespace check
