@echo off
title Setup of a RK7 system
echo Sample setup batch file of the demo install source (type RK7).
echo.
echo   Batch file:        %~f0
echo   System directory:  %1
echo   System name:       %2
echo   Current directory: %CD%
echo.
echo A real setup would now copy the RK7 software into %1.
ping -n 4 127.0.0.1 >nul
