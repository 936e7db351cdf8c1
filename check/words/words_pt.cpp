// As palavras do verificador em português.
#include "words/words.h"

#include <cerrno>
#include <csignal>
#include <cstdint>

namespace check {

namespace {

const char *reason_in_portuguese(int error)
{
    switch (error) {
    case ENOENT:
        return "Arquivo ou pasta não encontrado";
    case EACCES:
        return "Permissão negada";
    case ENOTDIR:
        return "Não é uma pasta";
    case ENOEXEC:
        return "Não é um programa que este sistema possa rodar";
    case ENOSPC:
        return "Não há espaço no dispositivo";
#ifdef EDQUOT
    case EDQUOT:
        return "Cota de disco excedida";
#endif
    case EMFILE:
        return "Arquivos abertos demais";
    case EAGAIN:
        return "Recurso temporariamente indisponível";
    case ENOMEM:
        return "Memória insuficiente";
    case EBADF:
        return "Descritor de arquivo inválido";
    case EPIPE:
        return "Pipe fechado: quem lia a saída parou de ler";
    default:
        return nullptr;
    }
}

const char *signal_in_portuguese(int signal)
{
    switch (signal) {
    case SIGABRT:
        return "um abort: o programa parou a si mesmo";
    case SIGFPE:
        return "uma divisão por zero, ou outro erro de conta";
    case SIGILL:
        return "uma instrução que o processador não tem";
    case SIGSEGV:
        return "um acesso inválido à memória";
    case SIGTERM:
        return "um pedido para terminar";
#ifndef _WIN32 // signals that Windows does not have
    case SIGBUS:
        return "um acesso inválido à memória (erro de barramento)";
    case SIGKILL:
        return "um kill";
    case SIGPIPE:
        return "uma escrita num pipe que ninguém lê";
    case SIGXCPU:
        return "o seu tempo de CPU, todo usado";
    case SIGXFSZ:
        return "um arquivo maior do que ele pode escrever";
#endif
    default:
        return nullptr;
    }
}

// Windows's exceptions: a program that crashes there ends with one of these as its status.
const char *exception_in_portuguese(std::uint32_t code)
{
    // The parameter is unsigned because these codes have the top bit set. A status read as a
    // signed int, such as -1073741819, converts back modulo 2^32 to 3221225477, which is
    // 0xC0000005, and matches. With a signed 32-bit parameter the case values would not fit and
    // the switch would not compile.
    switch (code) {
    // Plain numbers need no Windows header, so this lookup compiles on every system without a
    // guard, unlike the signals above.
    case 0xC0000005:
        return "Violação de acesso: um acesso inválido à memória";
    // Integer division only. INT_MIN / -1 has a code of its own, 0xC0000095, which is not listed
    // and gives null.
    case 0xC0000094:
        return "Divisão inteira por zero";
    case 0xC00000FD:
        return "Estouro de pilha";
    // Windows uses this one code for a detected stack buffer overrun and for other deliberate
    // immediate stops, among them abort() in its current C runtime. The status cannot tell them
    // apart, so the phrase names both.
    case 0xC0000409:
        return "O programa parou a si mesmo: um estouro de buffer ou um abort";
    default:
        return nullptr;
    }
}

} // namespace

const Words portuguese = {
    "pt-BR",
    "uso: first-steps-check [OPÇÃO...] [PASTA...]\n",
    "Julga os programas profile, profile-const, logic e greeting de cada PASTA (por padrão, a\n"
    "atual), compilados (profile) ou como código-fonte (profile.cpp), que é compilado com\n"
    "$CXX (por padrão, c++; no Windows, g++ ou então cl).\n"
    "\n"
    "  --time-limit=SEGUNDOS  quanto tempo um programa pode rodar, no relógio e na CPU (2)\n"
    "  --memory-limit=MiB     quanta memória um programa pode usar (256; 0 para nenhum limite)\n"
    "  --strict               uma escrita perdida que o programa não informa é erro de execução,\n"
    "                         e os resultados do logic escritos prontos, resposta errada\n"
    "  --watch                julga a PASTA de novo cada vez que um programa dela é salvo\n"
    "  --brief                só os vereditos, sem os detalhes\n"
    "  --class                uma turma: a tabela, com uma linha por pasta, mesmo para uma só\n"
    "                         (o padrão com várias pastas, e com uma que tem duas pastas ou\n"
    "                         mais e nenhum dos quatro programas, como a pasta de uma turma)\n"
    "  --require=all|none|LISTA\n"
    "                         um programa que falta conta como falha: todos (o padrão com\n"
    "                         --gradescope, --classroom e --vpl), nenhum, ou os da LISTA\n"
    "                         (nomes separados por vírgulas)\n"
    "  -j N, --jobs=N         julga N programas ao mesmo tempo, de qualquer pasta (por padrão,\n"
    "                         um por núcleo)\n"
    "  --points=LISTA         uma nota com pontos por programa: profile=3,logic=2 (1 cada)\n"
    "  --scale=N              a nota sobre N, e não em pontos\n"
    "  --credit=LISTA         uma parte dos pontos de um programa por um veredito: PE=0.5\n"
    "  --junit=ARQUIVO        escreve também um relatório JUnit XML em ARQUIVO\n"
    "  --csv=ARQUIVO          escreve também uma planilha CSV em ARQUIVO\n"
    "  --html=ARQUIVO         escreve também o placar da turma, uma página HTML, em ARQUIVO\n"
    "  --json=ARQUIVO         escreve também o resultado inteiro em JSON, como diz seu esquema\n"
    "  --moodle-worksheet=ARQUIVO\n"
    "                         lê a planilha de notas do Moodle em ARQUIVO e escreve uma cópia\n"
    "                         ao lado, com a nota e o comentário de cada linha\n"
    "  --grade-absent         com --moodle-worksheet: 0 para cada linha sem pasta e ainda\n"
    "                         sem nota\n"
    "  --feedback=ARQUIVO     escreve também em ARQUIVO um zip com uma página por aluno\n"
    "  --gradescope=ARQUIVO   para uma pasta: escreve também o results.json do Gradescope\n"
    "  --classroom            para uma pasta: escreve também o resultado do GitHub Classroom no\n"
    "                         arquivo de $GITHUB_OUTPUT (e um resumo em $GITHUB_STEP_SUMMARY)\n"
    "  --vpl                  para uma pasta: mostra as linhas de comentário e nota do VPL do\n"
    "                         Moodle no lugar dos vereditos\n"
    "  --lang=en|pt           o idioma, seja qual for o do sistema\n"
    "  --no-cache             compila cada código-fonte e não guarda nada (o cache de\n"
    "                         compilações fica em $XDG_CACHE_HOME/first-steps-check)\n"
    "  --sandbox=strict|off   strict: não roda programa sem todas as barreiras do\n"
    "                         isolamento; off: nenhuma (por padrão, todas as que o sistema dá)\n"
    "  --help, --version\n"
    "\n"
    "Cada valor pode vir também como a palavra seguinte à opção: --lang pt, -j 4.\n"
    "\n"
    "Código de saída: 0 quando todo programa que conta é aceito, 1 quando algum não é (ou,\n"
    "numa turma, uma pasta não tem nenhum dos quatro), 2 num erro do próprio verificador; 130,\n"
    "143 ou 129 quando ele é parado por SIGINT, SIGTERM ou SIGHUP.\n",

    {"aceito", "erro de apresentação", "resposta errada", "erro de execução",
     "limite de memória excedido", "tempo limite excedido", "limite de saída excedido",
     "erro de compilação", "faltando"},
    "ausente",

    "linha {1} da saída, coluna {2}",
    "terminou com o código {1}",
    "encerrado pelo sinal {1}",
    "parou por {2} (sinal {1})",
    "encerrado pela exceção {1}",
    "não pôde ser iniciado: {1}",
    "ainda rodando depois de {1} s",
    "usou {1} s de CPU",
    "mais de {1} MiB",
    "mais de {1} bytes na {2}",
    "saída padrão",
    "saída de erro",
    "escreveu na saída de erro",
    "espera uma tecla com system(\"pause\")",
    "não avisou que uma escrita se perdeu",
    "os resultados não são calculados",

    "Rodado como {1}; o que ele podia ler: {2}.",
    "(sem argumentos)",
    {"nada", "uma entrada aberta em que nada chega", "um terminal onde ninguém digita"},
    "Saída padrão: /dev/full, onde toda escrita falha.",
    "Saída padrão: fechada.",
    "Não havia nada para ler, e mesmo assim ele não terminou: pode estar preso num laço sem fim.",
    "Ele usou todo o tempo de CPU que tinha: pode estar preso num laço sem fim.",
    "Aqui ele pode usar no máximo {1} MiB (--memory-limit), e precisou de mais. Depois, "
    "terminou assim: {2}.",
    "Ele pode estar esperando uma entrada que nunca chega, ou preso num laço sem fim.",
    "Tire a espera por uma tecla no fim (getchar, cin.get, getch ou system(\"pause\")): os "
    "programas do exercício terminam na hora.",
    "Ele espera ler uma entrada (scanf, cin, getchar), mas os programas do exercício não leem "
    "nada: tire a leitura e dê os valores no próprio código (int a = 6;).",
    "Ele lê uma entrada com {1}, mas os programas do exercício não leem nada: tire o {1} e dê os "
    "valores no próprio código (int a = 6;).",
    "Tire o system(\"pause\"): ele espera uma tecla, só no Windows, e os programas do exercício "
    "terminam na hora.",
    "Ele foi interrompido nesse ponto: pode estar preso num laço sem fim.",
    "Um programa termina com o código 0 quando tudo deu certo: escreva return 0; no fim do main, "
    "ou deixe-o sem return.",
    "A saída muda de uma execução para outra: um valor que nunca é definido, ou uma conversão "
    "que não combina com o valor.",
    "O que ele escreveu na saída de erro:",
    "Ele escreve o texto na saída de erro (cerr, ou fprintf(stderr, ...)): escreva-o na saída "
    "padrão, com cout ou printf.",
    "Ele também escreve na saída de erro, que os programas do exercício deixam vazia: tire o cerr "
    "ou o fprintf(stderr, ...).",
    "O texto estava completo e certo antes de o programa parar com erro: o erro vem depois da "
    "última linha.",
    "Nada do que ele escreveu chegou à saída antes de o programa parar com erro.",
    "Antes de parar com erro, ele só tinha escrito o que está abaixo.",
    "O programa parou com erro na linha {1} de {2}: {3}.",
    "O programa parou com erro na linha {1} de {2}.",
    {"", "escreveu num ponteiro nulo", "leu de um ponteiro nulo", "dividiu por zero",
     "usou uma posição além do fim de um vetor", "um acesso inválido à memória",
     "um resultado grande demais para o seu tipo (um estouro)",
     "uma função que chama a si mesma sem fim (um estouro de pilha)"},

    {"Falta um espaço no fim da linha {1}.", "A linha {1} termina com um espaço a mais.",
     "Falta um espaço entre \"{2}\" e \"{3}\".", "Há um espaço a mais entre \"{2}\" e \"{3}\".",
     "A linha {1} tem um tab onde deveria ter um espaço.",
     "Falta a quebra de linha no fim da linha {1}, e ela emenda com a seguinte.",
     "Há uma quebra de linha a mais depois da linha {1}.",
     "A última linha não tem quebra de linha, e deveria ter.",
     "O texto termina com uma quebra de linha a mais.",
     R"(A linha {1} termina com CR LF (\r\n), e não com LF (\n).)",
     "O texto começa com um espaço ou uma quebra de linha a mais.",
     "Sobraram {5} bytes depois da última quebra de linha: {4}.",
     "Os espaços no começo da linha {1} não são os mesmos."},
    "Sobrou um byte depois da última quebra de linha: {4}.",
    R"(As linhas {1} terminam com CR LF (\r\n), e não com LF (\n).)",
    "Os espaços e as quebras de linha também diferem:",
    "A linha {1} da saída não é a esperada, a partir da coluna {2}: compare as duas abaixo.",
    "... e mais 1 diferença, {3} {2}.",
    "... e mais {1} diferenças, {3} {2}.",
    "na linha",
    "nas linhas",
    {"Há uma marca de ordem de bytes (U+FEFF), que não aparece na tela, em {1}: apague-a e, se o "
     "texto foi colado, digite-o de novo.",
     "Há um espaço de largura zero (U+200B), que não aparece na tela, em {1}: apague-o e, se o "
     "texto foi colado, digite-o de novo.",
     R"(Há um byte NUL (\0), que não aparece na tela, em {1}: tire o \0 do texto, ou o '\0' )"
     R"(escrito com %c ou <<.)",
     "Há um espaço não separável (U+00A0), comum em texto copiado da web, em {1}: apague-o e "
     "digite um espaço comum."},
    "linha {1} da saída, coluna {2}",
    "linha {1}, coluna {2}",
    "mais {1} lugares",
    "mais 1 lugar",
    {"", "Falta a linha {1}.", "A linha {1} está sobrando.", "A saída para antes da linha {1}.",
     "Sobrou um caractere no fim: o \"{2}\".",
     "Estes textos são escritos sem acentos: \"e\" em vez de \"é\", \"Nao\" em vez de \"Não\".",
     // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one sentence on two lines
     "Estes textos são escritos sem acentos: \"e\" em vez de \"é\", \"Nao\" em vez de \"Não\". "
     "{2} é a letra {3} em Latin-1, a codificação em que o arquivo foi salvo.",
     "Na linha {1} há um espaço não separável (U+00A0), comum em texto copiado da web: apague-o "
     "e digite um espaço comum.",
     R"(Ele escreve /n, uma barra e um n: a quebra de linha se escreve \n, com barra invertida.)",
     R"(Ele escreve uma barra invertida e um n: no código, a quebra de linha é \n, com uma barra só.)",
     "O texto está completo e certo, mas depois ele escreve mais: tire o que sobra.",
     "Sobrou um caractere depois de {4}: o \"{2}\"."},
    "Sobrou uma vírgula depois de {4}.",
    "  esperado: ",
    "  obtido:   ",
    "({1})",
    "\xC2\xB7 é um espaço",
    "{1} uma quebra de linha",
    R"(\t um tab)",
    R"(\r um retorno de carro (CR))",
    R"(\xNN um caractere invisível, pelo seu código)",
    R"(\\ uma barra invertida)",
    "Texto esperado completo:",
    "Texto obtido completo:",
    "(nada)",
    "... e mais {1} linhas",
    "... e mais 1 linha",
    "... e mais {1} bytes",
    "... e mais 1 byte",
    "Isso acontece em {1} das {2} maneiras como ele é rodado.",
    "Só quando rodado assim.",
    "Nota: em {1} das pastas há programas que não verificam se a saída foi gravada; com --strict "
    "isso conta como erro.",
    " e ",

    "O compilador ({1}) disse:",
    "O compilador avisou:",
    "O compilador avisou (o programa foi aceito, mas veja isto):",
    "{1}, linha {2}: {3}",
    "O compilador precisou de mais que os seus {1} MiB: o código inclui um arquivo que nunca "
    "termina?",
    "O compilador ainda estava rodando depois de {1} s e foi parado: o código inclui um arquivo "
    "que nunca termina, ou um que espera uma entrada?",
    {"Falta um ponto e vírgula (;): ponha-o no fim desta linha, ou da anterior.",
     "printf e puts vêm de <cstdio>: coloque #include <cstdio> no começo.",
     "main retorna um int: escreva int main(), e não void main().",
     "O compilador não conhece um nome: confira a grafia e as maiúsculas (printf, e não Printf).",
     "Um texto entre aspas ficou aberto: cada \" precisa do seu par, na mesma linha.",
     "Uma { ficou aberta: cada { precisa da sua }.",
     "std::setprecision e std::setw vêm de <iomanip>: coloque #include <iomanip> no começo.",
     "cout, cin e endl vêm de <iostream> e ficam em std: coloque #include <iostream> no começo e "
     "escreva std::cout.",
     "conio.h e getch só existem no Windows, fora do C++ padrão, e os programas do exercício "
     "terminam sem esperar uma tecla: tire os dois.",
     "Um nome vem de um cabeçalho que o código não inclui: coloque o seu #include no começo.",
     "Em C++ um número se escreve com ponto: 1.6, e não 1,6.",
     "Um char guarda uma letra só, entre aspas simples: 'O', e não \"O\".",
     "Menor ou igual se escreve <=, e não =<.",
     "Uma const recebe o seu valor onde é declarada: const int idade = 15;",
     "O texto não cabe no vetor, que precisa de um lugar também para o \\0 do fim: escreva "
     "char message[] = \"...\", e o tamanho é contado para você.",
     "O main precisa do seu tipo: escreva int main().",
     "Um % do printf não combina com o valor: %d é para int, %f para float ou double, %c para "
     "char, %s para texto.",
     "Uma variável é usada antes de ter um valor: dê um valor a ela onde é declarada (int idade = "
     "15;).",
     "Todo programa precisa de um main, em letras minúsculas: escreva int main().",
     "As aspas estão curvas (“ ”), como um editor de textos as escreve: use aspas "
     "retas, \"Hello World\".",
     "O cabeçalho <stdio> não existe: escreva #include <cstdio>, ou <stdio.h>.",
     "Um texto vai entre aspas duplas: \"Hello World\", e não 'Hello World'; as aspas simples são "
     "para uma letra só."},
    "{1} vem de {2}: coloque #include {2} no começo.",
    "O compilador não conhece o nome {1}: confira a grafia e as maiúsculas.",
    "O compilador não conhece o nome {1}: você quis dizer {2}?",
    "A variável {1} é usada antes de ter um valor: dê um valor a ela onde é declarada.",
    "A variável {1} é usada antes de ter um valor: dê um valor a ela onde é declarada ({2}).",
    "O primeiro erro do compilador: {1}",
    "{1} está vazio: salve-o com o programa dentro.",
    "{1} é um link para outro arquivo, e o verificador não segue links: coloque aqui o próprio "
    "arquivo.",
    {"O arquivo se chama {1}: renomeie para {2}, em letras minúsculas.",
     "O arquivo se chama {1}: renomeie para {2}, pois um código-fonte em C++ termina em .cpp.",
     "O arquivo se chama {1}: renomeie para {2}, o nome do programa.",
     // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one sentence on two lines
     "O arquivo se chama {1}: renomeie para {2}, sem o que um download ou uma cópia acrescentou "
     "ao nome.",
     // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one sentence on two lines
     "O arquivo se chama {1}: renomeie para o nome do programa que ele é: profile.cpp, "
     "profile-const.cpp, logic.cpp ou greeting.cpp."},
    "{1} também está aí: nenhum programa tem esse nome; se ele for o {3}, renomeie para {2}.",
    {"%f dá seis casas decimais: 1.600000. Com cout: std::fixed << std::setprecision(6), de "
     "<iomanip>.",
     "No profile cada rótulo encosta no seu valor, sem espaço: \"Telva e:15\".",
     "%.1f escreve uma casa decimal: 1.6, onde %f escreveria seis, 1.600000.",
     "No profile-const cada rótulo tem um espaço antes do valor: \"Telva e: 15\".",
     R"(A última linha do profile-const fica sem quebra: tire o \n do fim do último printf.)",
     R"(O greeting termina sem quebra de linha: tire o último \n ou endl (o puts também põe uma).)",
     "O greeting não tem ponto de exclamação, ao contrário do profile e do profile-const.",
     R"(A última linha do logic também termina com quebra de linha: o seu printf termina com \n.)",
     R"(Os dois primeiros resultados do logic terminam com um espaço ("1 "); o terceiro, não.)",
     "Os resultados do logic vêm de a e b, que valem 6 e 3: confira os dois e cada operador "
     "(&&, ||, !)."},
    {R"(O greeting termina sem quebra de linha: tire o último \n ou endl (o puts também põe uma).)",
     R"(O greeting termina sem quebra de linha: tire o \n do fim do printf.)",
     R"(O greeting termina sem quebra de linha: tire o \n do fim do texto do cout.)",
     "O greeting termina sem quebra de linha: tire o endl (o cout não precisa dele).",
     R"(O greeting termina sem quebra de linha: o puts põe uma; escreva printf("Hello World").)"},
    "%f dá seis casas decimais: 1.600000; escreva a altura com %f no printf.",
    "Seis casas decimais, 1.600000, pedem std::fixed << std::setprecision(6) no cout, de "
    "<iomanip>.",

    "pasta",
    "aceitos",
    "nada entregue",
    "nenhum arquivo com o nome de um dos quatro programas; há: {1}",
    "não dá para ler: {1}",
    "só programas compilados, sem o código-fonte",
    "{1} de {2} pastas: todos aceitos",
    "{1} de 1 pasta: todos aceitos",
    "Nenhuma pasta tem todos os programas aceitos.",
    "aceito em {1} de {2} pastas",
    "aceito em {1} de 1 pasta",
    "nenhuma pasta entregou",
    "aceitos",
    "de",
    "observação",
    "Os vereditos da turma",
    "Os códigos",
    "Detalhes",

    "{1}: um arquivo, não uma pasta; ignorado\n",
    "first-steps-check: nenhuma pasta para julgar\n",
    "julgada em {1}, a única pasta dentro dela",
    "códigos-fonte tirados de {1}",
    "{1} não tem o código-fonte de nenhum dos quatro programas ({2} arquivos)",
    "{1} não tem o código-fonte de nenhum dos quatro programas (1 arquivo)",
    {"", "{1} não foi aberto: este verificador foi compilado sem suporte a zip",
     "{1} não foi aberto: não é um zip, ou está danificado",
     "{1} não foi aberto: maior do que uma entrega pode ser",
     "{1} não foi aberto: mais arquivos do que uma entrega pode ter",
     "{1} não foi aberto: descompactado, passa de 100 vezes o seu tamanho, como uma bomba zip",
     "{1} não foi aberto: {2} iria parar fora da sua pasta", "{1} não foi aberto: {2} é um link",
     "{1} não foi aberto: {2} é um dispositivo, um pipe ou um socket",
     "{1} não foi aberto: {2} está nele duas vezes, e qual cópia é a entrega depende do programa "
     "que o descompacta",
     "{1} não foi aberto: leva mais tempo para ler do que uma entrega pode levar"},
    "idêntica à entrega de {1}",
    {"{1} deixou processos rodando ao terminar; o verificador os encerrou.",
     "{1} tentou escrever fora da sua pasta, e o isolamento não deixou.",
     "{1} foi parado pelo isolamento: os seus processos, juntos, passaram {2} da execução.",
     "O {1} escreve os resultados prontos, sem calculá-los: o exercício pede que venham de a e b, "
     "com &&, || e !."},
    "do limite de memória",
    "do limite de tempo de CPU",
    "dos limites de memória e de tempo de CPU",
    {"deixou processos rodando", "tentou escrever fora da pasta", "parado pelo isolamento",
     "resultados não calculados"},
    {"{1}: um programa deixou processos rodando ao terminar",
     "{1}: um programa tentou escrever fora da sua pasta, e não pôde",
     "{1}: um programa foi parado pelo isolamento",
     "{1}: o logic escreve os resultados sem calculá-los"},
    " (veja os detalhes)",
    "nota final",
    "pontos obtidos",
    "pontos possíveis",

    "{1} de {2} aceitos. Salve um arquivo para verificar de novo; Ctrl+C para parar.",
    "Os quatro foram aceitos: muito bem!",
    "first-steps-check: --watch aceita uma só pasta, e nenhuma de --class, --junit, --csv e "
    "--html\n",
    "conferindo {1}…",
    "… e mais {1} linhas; aumente a janela para ver tudo.",
    "… e mais 1 linha; aumente a janela para ver tudo.",
    "… e mais {1} linhas; para ver tudo, aumente a janela, ou acrescente > saida.txt ao "
    "comando e abra saida.txt.",
    "… e mais 1 linha; para ver tudo, aumente a janela, ou acrescente > saida.txt ao comando "
    "e abra saida.txt.",
    "first-steps-check: interrompido enquanto conferia o {1}, que não conta como aceito\n",

    "first-steps-check: opção desconhecida {1}\n",
    "first-steps-check: {1} precisa de um valor\n",
    "first-steps-check: {1}: valor inválido\n",
    "first-steps-check: {1}: {2}\n",
    "first-steps-check: {1}: a pasta não tem profile.cpp, profile-const.cpp, logic.cpp nem "
    "greeting.cpp, nem nenhum dos quatro já compilado\n",
    "first-steps-check: {1}: a pasta não tem profile, profile-const, logic nem greeting, mas tem "
    "pastas: para avaliar cada uma como a de um aluno, dê todas: first-steps-check {1}/*\n",
    "first-steps-check: não foi possível rodar o compilador {1}: {2}\nDefina CXX com um "
    "compilador de C++, ou instale um: g++ ou clang++; no Windows, o g++ do MinGW-w64 (do "
    "MSYS2, por exemplo) ou o cl do Visual Studio (num Developer Command Prompt).\n",
    "first-steps-check: o compilador foi encerrado de fora ({2}) enquanto compilava {1}: talvez "
    "falte memória ao sistema; ele será compilado de novo na próxima vez\n",
    "first-steps-check: não foi possível escrever {1}: {2}\n",
    "first-steps-check: erro de escrita: {1}\n",
    "first-steps-check: não foi possível criar {1}: {2}\n",
    {"", "uma pasta temporária em {1}", "um pipe", "um processo",
     "o isolamento de um programa em {1}"},
    "first-steps-check: não foi possível remover {1}: {2}\n",
    "ela não está vazia",
    "first-steps-check: interrompido; todos os programas que ele iniciou foram encerrados\n",
    reason_in_portuguese,
    signal_in_portuguese,
    exception_in_portuguese,

    "first-steps-check: este sistema não dá ao isolamento {1}, o que deixa um programa livre "
    "para {2} (--sandbox=strict se recusa a rodar sem isso)\n",
    {"ler os arquivos do usuário e escrever fora da sua pasta, até nos programas compilados "
     "de outra pasta",
     "usar a rede", "mandar sinais aos outros processos do usuário, entre eles o verificador",
     "iniciar quantos processos quiser",
     "usar sockets, chaveiros do kernel e memória compartilhada além do seu limite, e digitar "
     "num terminal",
     "ver os processos da máquina e as suas linhas de comando",
     "saber os nomes dos arquivos da pasta pessoal e de /tmp",
     "encher o disco a partir da sua pasta",
     "ler as pastas dos colegas onde a turma está numa pasta do sistema, como /usr/local"},
    "mandar sinais aos processos das outras execuções, que também são do usuário 65534",
    "first-steps-check: este sistema não dá ao isolamento {1}, cujo papel as outras camadas "
    "cumprem (--sandbox=strict se recusa a rodar sem isso)\n",
    "first-steps-check: --sandbox=strict, e este sistema não dá ao isolamento {1}\n",
    "isolamento: {1}\n",
    "nenhum neste sistema",
    "usuário 65534",
    "{1} tem {2} bytes, mais que o 1 MiB que um código-fonte pode ter (um programa do exercício "
    "tem poucos KiB): não é compilado",
    "Deixe {1} legível (chmod a+r {1}) e confira de novo: não foi possível lê-lo ({2}), então "
    "não é compilado",
    "{1} não julgado, por uma falha do próprio verificador; será julgado de novo na próxima vez: "
    "{2}",
    "não julgado: o verificador falhou e tenta de novo na próxima vez",
};

} // namespace check
