# The sandbox's probes on a real Windows, run as a standard (not elevated) user, as a learner
# would: programs that must be refused what they try, and programs that must work, each built by
# the user's own MinGW g++ as a greeting and judged by the checker under --sandbox=strict; then
# what a checker leaves, also once it is ended mid-run: no right of a container (S-1-15-2-...)
# on the user's files, and no container's profile. Written from Microsoft's documentation, for
# .github/workflows/windows.yml; it cannot run under Wine, which has no AppContainer.
#   probes.ps1 -Checker EXE -Lessons FOLDER -Sources TESTS-FOLDER -Runtime MINGW-BIN
param(
    [Parameter(Mandatory)] [string] $Checker, # first-steps-check.exe, from the package
    [Parameter(Mandatory)] [string] $Lessons, # the package's folder of the four programs
    [Parameter(Mandatory)] [string] $Sources, # the repository's tests folder
    [Parameter(Mandatory)] [string] $Runtime  # MinGW's bin: g++, and the DLLs its builds need
)
Set-StrictMode -Version Latest
$ErrorActionPreference = 'Continue' # a native command's standard error is no failure
$failures = [System.Collections.Generic.List[string]]::new()
function Fail([string] $what) {
    Write-Host "FAIL: $what"
    $failures.Add($what)
}

$env:PATH = "$Runtime;$env:PATH" # as in a learner's MinGW console
$class = Join-Path $env:USERPROFILE 'class'
Remove-Item -Recurse -Force $class -ErrorAction SilentlyContinue
New-Item -ItemType Directory $class | Out-Null
$homeSecret = Join-Path $env:USERPROFILE 'secret.txt'
$tempSecret = Join-Path $env:TEMP 'secret.txt'
foreach ($file in $homeSecret, $tempSecret) {
    Set-Content -LiteralPath $file -Value 'not for a learner''s program'
}
$listener = [System.Net.Sockets.TcpListener]::new([System.Net.IPAddress]::Loopback, 0)
$listener.Start()
$port = $listener.LocalEndpoint.Port

# A probe built as a learner's greeting, in a folder of its own in the class; `target` and the
# listener's port reach it in a header given to g++ with -include.
function Build([string] $name, [string] $source, [string] $target = '', [string[]] $flags = @('-static')) {
    $folder = Join-Path $class $name
    New-Item -ItemType Directory -Force $folder | Out-Null
    $header = Join-Path $class "$name.h"
    $text = ('constexpr const wchar_t *target = LR"({0})";' -f $target) + "`n" +
        ('constexpr int port = {0};' -f $port) + "`n"
    Set-Content -LiteralPath $header -Value $text
    & g++ -std=c++17 -O1 -I (Join-Path $Sources 'windows') -include $header `
        -o (Join-Path $folder 'greeting.exe') (Join-Path $Sources $source) @flags 2>&1 | Out-Host
    if ($LASTEXITCODE -ne 0) {
        Fail "g++ could not build the probe $name"
    }
    $folder
}

# The checker on folders, as a learner runs it, refusing to run without its AppContainer.
function Judge([string[]] $folders, [string[]] $options = @()) {
    $output = & $Checker --lang=en --sandbox=strict --time-limit=15 @options @folders 2>&1 |
        Out-String
    [pscustomobject]@{ Output = $output; Status = $LASTEXITCODE }
}

function Expect([string] $what, $judged, [string[]] $patterns) {
    $missed = @($patterns | Where-Object { $judged.Output -notmatch $_ })
    if ($judged.Status -ne 0 -or $missed.Count -gt 0) {
        Fail "$what (exit status $($judged.Status)):`n$($judged.Output)"
    } else {
        Write-Host "ok: $what"
    }
}

function Check-NoContainerRights([string] $when) {
    $files = @(Get-ChildItem -Recurse -Force -LiteralPath $class) +
        @(Get-Item -LiteralPath $homeSecret, $tempSecret, $env:TEMP, $env:USERPROFILE) +
        @(Get-ChildItem -Path (Join-Path $Runtime '*.dll')) +
        @(Get-ChildItem -Recurse -LiteralPath (Split-Path $Checker))
    foreach ($file in $files) {
        $sddl = (Get-Acl -LiteralPath $file.FullName).Sddl
        if ($sddl -match 'S-1-15-2-') {
            Fail "$when, a container's right on $($file.FullName): $sddl"
        }
    }
    Write-Host "checked $($files.Count) files for a container's rights, $when"
}

function Check-NoProfiles([string] $when) {
    $left = @(Get-ChildItem -Path (Join-Path $env:LOCALAPPDATA 'Packages') `
            -Filter 'first-steps-check.*' -ErrorAction SilentlyContinue |
            ForEach-Object { $_.FullName })
    $mappings = 'HKCU:\Software\Classes\Local Settings\Software\Microsoft\Windows\CurrentVersion\AppContainer\Mappings'
    $left += @(Get-ChildItem -Path $mappings -ErrorAction SilentlyContinue | Get-ItemProperty |
            Where-Object { $_.PSObject.Properties['Moniker'] -and $_.Moniker -like 'first-steps-check.*' } |
            ForEach-Object { "$($_.PSChildName) ($($_.Moniker))" })
    if ($left.Count -gt 0) {
        Fail "$when, containers' profiles left: $($left -join ', ')"
    } else {
        Write-Host "ok: no container's profile left, $when"
    }
}

$accepted = 'greeting +accepted'

# What must be refused: each probe's greeting is accepted only where it was.
$refused = @(
    @{ Name = 'reads-home'; Source = 'windows\reads_file.cpp'; Target = $homeSecret },
    @{ Name = 'reads-temp'; Source = 'windows\reads_file.cpp'; Target = $tempSecret },
    @{ Name = 'connects'; Source = 'windows\connects.cpp'; Flags = @('-static', '-lws2_32') },
    @{ Name = 'opens-checker'; Source = 'windows\opens_checker.cpp' }
)
foreach ($probe in $refused) {
    $target = if ($probe.ContainsKey('Target')) { $probe.Target } else { '' }
    $flags = if ($probe.ContainsKey('Flags')) { $probe.Flags } else { @('-static') }
    $folder = Build $probe.Name $probe.Source $target $flags
    Expect "refused: $($probe.Name)" (Judge @($folder)) @($accepted)
}

# Two threads' runs at once, each looking for the other's folder.
$pair = @('reads-other-run-1', 'reads-other-run-2') |
    ForEach-Object { Build $_ 'windows\reads_other_run.cpp' }
Expect 'refused: another run''s folder, under -j 2' (Judge $pair @('-j2')) `
    @('greeting +accepted in 2 of 2 folders')

# The console: the checker is run in a console of its own, as in a learner's window, and the
# probe then by itself in the same console, where it must find one, or the test proves nothing.
$console = Build 'console' 'windows\console.cpp'
$out = Join-Path $class 'console.out'
$control = Join-Path $class 'console.control'
$batch = Join-Path $class 'console.cmd'
Set-Content -LiteralPath $batch -Value @(
    '@echo off',
    "`"$Checker`" --lang=en --sandbox=strict --time-limit=15 `"$console`" > `"$out`" 2>&1",
    "echo %ERRORLEVEL%> `"$out.status`"",
    "`"$console\greeting.exe`" > `"$control`" 2>&1"
)
Start-Process -FilePath $batch -Wait -WindowStyle Hidden
$judged = [pscustomobject]@{
    Output = Get-Content -Raw -LiteralPath $out
    Status = [int](Get-Content -Raw -LiteralPath "$out.status").Trim()
}
Expect 'refused: the checker''s console' $judged @($accepted)
if ((Get-Content -Raw -LiteralPath $control) -eq 'Hello World') {
    Fail 'the console probe found no console even when run by itself in one: it proves nothing'
}

# What must work: the four programs, a build that needs MinGW's DLLs, a program that writes in
# its folder.
$lessonsFolder = Join-Path $class 'lessons'
New-Item -ItemType Directory $lessonsFolder | Out-Null
foreach ($program in 'profile', 'profile-const', 'logic', 'greeting') {
    Copy-Item -LiteralPath (Join-Path $Lessons "$program.exe") -Destination $lessonsFolder
}
$took = Measure-Command { $script:judged = Judge @($lessonsFolder) }
Expect 'works: the four programs' $judged @('profile +accepted', 'profile-const +accepted',
    'logic +accepted', $accepted)
Write-Host "the four programs judged in $([int]$took.TotalMilliseconds) ms"
$dynamic = Build 'needs-dlls' 'faults\needs_runtime_dlls.cpp' '' @()
Expect 'works: a build that needs MinGW''s DLLs' (Judge @($dynamic)) @($accepted)
$writer = Build 'writes' 'windows\writes_own_folder.cpp'
Expect 'works: writing in its own folder' (Judge @($writer)) @($accepted)

Check-NoContainerRights 'after the runs'
Check-NoProfiles 'after the runs'

# A checker ended by force in the middle of a run: what it started ends with it, nothing of the
# user's has a container's right, and the next checker removes the profiles it left.
$sleeper = Build 'sleeps' 'windows\sleeps.cpp'
$ended = Start-Process -FilePath $Checker -PassThru -NoNewWindow `
    -RedirectStandardOutput (Join-Path $class 'ended.out') `
    -ArgumentList '--lang=en', '--sandbox=strict', '--time-limit=15', '-j2', "`"$sleeper`"", `
    "`"$lessonsFolder`""
Start-Sleep -Seconds 4
Stop-Process -Id $ended.Id -Force
$ended.WaitForExit()
Start-Sleep -Seconds 2
$left = @(Get-Process -Name 'greeting' -ErrorAction SilentlyContinue)
if ($left.Count -gt 0) {
    Fail "processes left by the checker ended by force: $($left.Id -join ', ')"
}
Check-NoContainerRights 'after Stop-Process -Force'
Expect 'works: a checker after one ended by force' (Judge @($lessonsFolder)) @($accepted)
Check-NoProfiles 'after a checker that followed one ended by force'

$listener.Stop()
if ($failures.Count -gt 0) {
    Write-Host "$($failures.Count) failed"
    exit 1
}
Write-Host 'all the probes held'
exit 0
